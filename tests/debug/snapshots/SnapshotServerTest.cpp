/*
 * Tests the online side of snapshots against a loopback HTTP server: login, list, delete, upload
 * and download. A test sets canned replies by path, calls the controller, lets Settle run frames
 * until the request is over, then checks what the server received, which events were raised and
 * what changed on disk. LogIn has to come before the other requests, because the controller asks
 * nothing of the server without a session. The server keeps its requests in order, so the last one
 * belongs to the latest call.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/debug/snapshots/SnapshotFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ZipFixture.h"
#include "kit/utils/ZipUtils.h"
#include "platform/HttpClient.h"

using Plumora::SavedDataManager::SnapshotStorageType;
using Plumora::SavedDataManager::Data::LoginResponse;

namespace {

constexpr const char* kJson = "application/json";

class SnapshotServer : public SnapshotFixture {
protected:
    SnapshotServer() {
        // The server is a member, so it is already constructed when this body runs and can give
        // its address.
        UseKitSettings({{"snapshot_server_url", server.Url("")}});
        // Kept apart from the ordinary messages: a list reply of "unauthenticated" is recorded
        // here while LastMessage stays empty.
        Controller::NotAuthenticatedActionEvent.Add([this](const Message& message) { notAuthenticated.push_back(message.text); });
        Controller::FailedCommunicatingWithServerEvent.Add([this] { ++communicationFailures; });
    }


    // The sid is pasted into the JSON as it stands, so it must not contain characters that need
    // escaping there.
    std::optional<LoginResponse> LogIn(const std::string& sid = "S1D") {
        server.Answer("/saved_data_manager/login", 200, R"({"status":"success","SID":")" + sid + R"("})", kJson);
        std::optional<LoginResponse> reply;
        Controller::Authenticate("qa tester", "p&ss w0rd", [&](std::optional<LoginResponse> r) { reply = r; });
        // The callback writes into a local variable, so it has to have run before the return.
        Settle();
        return reply;
    }

    std::vector<GameSnapshot> List() {
        // Starts with one dummy entry, so an empty result proves that the callback ran and
        // delivered an empty list.
        std::vector<GameSnapshot> listed{GameSnapshot{}};
        Controller::GetOnlineSnapshots([&](std::vector<GameSnapshot> snapshots) { listed = std::move(snapshots); });
        Settle();
        return listed;
    }

    /// The zip bytes of a snapshot of the current state.
    std::string ArchiveOfCurrentState() {
        Controller::CreateSnapshotLocal("source");
        // Placed beside the data folder, not in it, so the archive never counts among the saved
        // files; the folder's own name in it keeps tests with different data folders apart.
        const auto archive = dataDir.parent_path() / (dataDir.filename().string() + "-source.zip");
        EXPECT_TRUE(Plumora::Utils::ZipUtils::Zip((Controller::snapshots_folder_path() / "source").string(),
                                                  archive.string(), platform::ZipCompressionLevel::Optimal, false));
        std::string bytes = platform::DataFolder::ReadAllText(archive).valueOr("");
        std::filesystem::remove(archive);
        Controller::RemoveSnapshotLocal(*Controller::GetLocalSnapshot("source"));
        // Removing the helper's snapshot raises the deleted event as well, and that name must not
        // show up in a test's own expectations.
        deleted.clear();
        return bytes;
    }

    // The path of an online snapshot is the full address from which it is downloaded.
    GameSnapshot Online(const std::string& name, const std::string& path) {
        return GameSnapshot{SnapshotStorageType::Online, {}, name, server.Url(path)};
    }

    testsupport::LoopbackServer server;
    std::vector<std::string> notAuthenticated;
    int communicationFailures = 0;
};

TEST_F(SnapshotServer, LoginSendsTheNamesEncodedAndKeepsTheSessionButNeverThePassword) {
    auto reply = LogIn();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, "success");
    EXPECT_EQ(*Controller::session_token(), "S1D");
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto request = server.Requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/saved_data_manager/login");
    EXPECT_EQ(request.Header("login-username"), "qa tester");
    EXPECT_EQ(request.Header("login-password"), "p&ss w0rd");
    // The password is looked for in both forms it could take in a log, plain and percent-encoded,
    // where & becomes %26.
    EXPECT_FALSE(log.HasContaining("p&ss"));
    EXPECT_FALSE(log.HasContaining("p%26ss"));
}

TEST_F(SnapshotServer, ALoginReplyDecidesTheSession) {
    struct Case {
        int status;
        const char* body;
        bool reply;
        bool session;
    };
    // A reply is handed over whenever the body parses as JSON, even with status 401. A session
    // also needs "success" and an acceptable SID: "a&b=c" is refused, since the token goes into
    // later queries unencoded and could add parameters to them. The HTTP status does not decide,
    // as the 500 that still opens a session shows.
    for (const Case& c : {Case{200, R"({"status":"failed"})", true, false},
                          Case{200, "", false, false},
                          Case{200, "<html>", false, false},
                          Case{401, R"({"status":"failed","SID":""})", true, false},
                          Case{200, R"({"status":"success","SID":"a&b=c"})", true, false},
                          Case{500, R"({"status":"success","SID":"late"})", true, true}}) {
        SCOPED_TRACE(c.body);
        // A token kept from an earlier case must not decide the result of this one.
        Controller::ResetForTests();
        server.Answer("/saved_data_manager/login", c.status, c.body, kJson);
        // Preset with a value, so an empty reply can only have come from the callback.
        std::optional<LoginResponse> reply{LoginResponse{}};
        bool answered = false;
        Controller::Authenticate("a", "b", [&](std::optional<LoginResponse> r) {
            reply = r;
            answered = true;
        });
        Settle();
        ASSERT_TRUE(answered);
        EXPECT_EQ(reply.has_value(), c.reply);
        EXPECT_EQ(Controller::HasSessionToken(), c.session);
    }
}

TEST_F(SnapshotServer, WithoutASessionNothingIsAskedOfTheServer) {
    // Even without a session the callback is called, with an empty list; otherwise the dummy entry
    // in List would remain.
    EXPECT_TRUE(List().empty());
    Controller::CreateSnapshotOnline("x");
    Controller::LoadOnline(Online("x", "/x.zip"));
    Controller::RemoveSnapshotOnline(Online("x", "/x.zip"));
    Settle();
    // One for each of the four calls above: list, create, load and remove.
    EXPECT_EQ(notAuthenticated, std::vector<std::string>(4, "Not authenticated"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SnapshotServer, TheListCarriesTheSessionAndComesBackInReplyOrder) {
    LogIn("tok-1");
    // "b" stands first although ascending order by name or by date would begin with "a", so such
    // sorting would show. The two entries also use different date formats, and the second has an
    // unknown field that must be ignored.
    server.Answer("/saved_data_manager/get", 200,
                  R"({"status":"success","files":[{"name":"b","creation_date":"2026-03-05T10:00:00Z","url":"http://h/b.zip"},)"
                  R"({"name":"a","creation_date":"2025-01-02 08:30:00","url":"http://h/a.zip","extra":1}]})",
                  kJson);
    auto listed = List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "b");
    EXPECT_EQ(listed[0].path, "http://h/b.zip");
    EXPECT_EQ(listed[0].storage_type, SnapshotStorageType::Online);
    // The time marked Z comes out as 10:00:00, with no shift to a local zone.
    EXPECT_EQ(listed[0].creation_date.ToString("yyyy-MM-dd HH:mm:ss"), "2026-03-05 10:00:00");
    EXPECT_EQ(listed[1].creation_date.ToString("yyyy-MM-dd HH:mm:ss"), "2025-01-02 08:30:00");
    // The token opens the query bare, without a key in front of it.
    EXPECT_EQ(server.Requests().back().rawQuery, "tok-1&bundle_id=com.plumora.fluffins");

    struct Case {
        const char* body;
        const char* message;
        size_t notAuthenticated;
    };
    // A missing file list is treated like an empty one, without a message; only "failed" produces
    // one. The last column counts the "not authenticated" events.
    for (const Case& c : {Case{R"({"status":"success","files":[]})", "", 0},
                          Case{R"({"status":"success"})", "", 0},
                          Case{R"({"status":"failed"})", "Failed retrieving snapshots from server", 0},
                          Case{R"({"status":"unauthenticated"})", "", 1},
                          Case{"garbled", "", 0}}) {
        SCOPED_TRACE(c.body);
        // Cleared for each case, so an expected empty message means that nothing at all was said.
        messages.clear();
        notAuthenticated.clear();
        server.Answer("/saved_data_manager/get", 200, c.body, kJson);
        EXPECT_TRUE(List().empty());
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(notAuthenticated.size(), c.notAuthenticated);
    }
    // "unauthenticated" does not end the session.
    EXPECT_TRUE(Controller::HasSessionToken());
}

TEST_F(SnapshotServer, DeleteEncodesTheNameSoItCannotSplitTheQuery) {
    LogIn();
    server.Answer("/saved_data_manager/delete", 200, R"({"status":"success"})", kJson);
    Controller::RemoveSnapshot(Online("cats & dogs", "/c.zip"));
    Settle();
    // Left unencoded, the & would end the file parameter at "cats " and start another one.
    EXPECT_EQ(server.Requests().back().rawQuery, "S1D&bundle_id=com.plumora.fluffins&file=cats%20%26%20dogs");
    EXPECT_EQ(messages.front().text, "Removing cats & dogs snapshot...");
    EXPECT_EQ(deleted, std::vector<std::string>{"cats & dogs"});

    // "{}" is valid JSON without a status, which is reported differently from an outright
    // "failed".
    for (const auto& [body, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"status":"failed"})", "Failed deleting snapshot"}, {"{}", "Unhandled response from server"}}) {
        server.Answer("/saved_data_manager/delete", 200, body, kJson);
        Controller::RemoveSnapshotOnline(Online("x", "/x.zip"));
        Settle();
        EXPECT_EQ(LastMessage(), message);
    }
    server.CloseConnection("/saved_data_manager/delete");
    Controller::RemoveSnapshotOnline(Online("x", "/x.zip"));
    Settle();
    // Still 1 after the two refused deletes: a reply that says no is a message, while a connection
    // closed without a reply counts as a communication failure.
    EXPECT_EQ(communicationFailures, 1);
}

TEST_F(SnapshotServer, UploadSendsTheArchiveAsOneFilePartAndLeavesNothingBehind) {
    LogIn();
    SavedData::SetInt("stars", 12);
    Write("CraftedItems/Item1.png", "picture");
    // The reply has to be in place before the upload starts, because the request may go out as
    // soon as frames run.
    server.Answer("/saved_data_manager/upload", 200, R"({"status":"success"})", kJson);
    Controller::CreateSnapshot("my game", SnapshotStorageType::Online);
    Settle();

    EXPECT_EQ(messages.front().text, "Creating 'my game' snapshot...");
    EXPECT_EQ(LastMessage(), "Successfully uploaded game snapshot to server.");
    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.rawQuery, "S1D&bundle_id=com.plumora.fluffins");
    ASSERT_EQ(request.files.size(), 1u);
    EXPECT_EQ(request.files[0].name, "my game");
    EXPECT_EQ(request.files[0].filename, "my game.zip");
    EXPECT_EQ(request.files[0].content_type, "application/zip");
    // The archive holds the snapshot's files at its root.
    const auto unpacked = dataDir.parent_path() / (dataDir.filename().string() + "-unpacked");
    // Extract reads from a stream, so the uploaded bytes can be unpacked without first being
    // written to a file.
    std::istringstream archive(request.files[0].content);
    ASSERT_TRUE(Plumora::Utils::ZipUtils::Extract(archive, unpacked.string()));
    EXPECT_TRUE(std::filesystem::exists(unpacked / "saved_data.json"));
    EXPECT_TRUE(std::filesystem::exists(unpacked / "CraftedItems/Item1.png"));
    std::filesystem::remove_all(unpacked);

    // Refused or cut off, the temporary snapshot and archive go all the same.
    server.Answer("/saved_data_manager/upload", 200, R"({"status":"failed"})", kJson);
    Controller::CreateSnapshotOnline("second");
    Settle();
    EXPECT_EQ(LastMessage(), "Failed uploading to server");
    server.CloseConnection("/saved_data_manager/upload");
    Controller::CreateSnapshotOnline("third");
    Settle();
    // Only the dropped connection counts; the refusal before it was announced as a message.
    EXPECT_EQ(communicationFailures, 1);

    // An upload goes through a temporary local snapshot, which would appear in this list if any of
    // the three endings left it behind.
    EXPECT_TRUE(Controller::GetLocalSnapshots().empty());
    EXPECT_TRUE(FilesIn(dataDir / "no_backup").empty());
    EXPECT_EQ(deleted.size(), 3u);  // each temporary snapshot, by its temporary name
    // "my game" has 7 characters, so a length of 36 shows that the temporary folder is not named
    // after what the user typed.
    for (const std::string& name : deleted) EXPECT_EQ(name.size(), 36u);
}

TEST_F(SnapshotServer, ADownloadedArchiveReplacesTheSavedGameWhole) {
    LogIn();
    SavedData::SetInt("stars", 3);
    Write("CraftedItems/Then.png", "then");
    // Packed before the state changes below, so it holds stars = 3 and Then.png but not Now.png. A
    // load that merely unpacked over the existing files would leave Now.png in place.
    const std::string archive = ArchiveOfCurrentState();
    SavedData::SetInt("stars", 40);
    Write("CraftedItems/Now.png", "now");

    server.Answer("/files/then.zip", 200, archive, "application/zip");
    Controller::Load(Online("then", "/files/then.zip"));
    Settle();

    // The first message of the whole test, so neither the login nor the making of the archive
    // announced anything.
    EXPECT_EQ(messages.front().text, "Loading 'then' snapshot...");
    EXPECT_EQ(LastMessage(), "Loaded 'then' snapshot");
    EXPECT_EQ(SavedData::GetInt("stars", -1), 3);
    EXPECT_FALSE(Exists("CraftedItems/Now.png"));
    EXPECT_EQ(Read("CraftedItems/Then.png"), "then");
    // Downloads carry no session of their own.
    EXPECT_EQ(server.Requests().back().rawQuery, "");
}

TEST_F(SnapshotServer, ABadDownloadChangesNoFile) {
    LogIn();
    SavedData::SetInt("stars", 8);
    Write("CraftedItems/Mine.png", "mine");
    const std::string archive = ArchiveOfCurrentState();
    SavedData::Save();
    // The file's text is compared after each case, so no background save may still be on its way
    // to change it.
    SavedData::WaitForPendingSaves(std::chrono::seconds(10));
    const std::string savedFile = Read(SavedData::SAVED_DATA_FILE);

    // A harmless entry comes before the one that climbs out of the folder, so refusing the second
    // alone is not enough: the first must not reach the saved data either.
    std::vector<std::uint8_t> escaping = testsupport::MakeZipBytes({{"saved_data.json", "{}"}, {"../outside.txt", "x"}});
    struct Case {
        const char* what;
        std::function<void(const std::string&)> answer;
        const char* message;
        int communicationFailures;
    };
    // Several cases send a good archive and spoil one other thing: "html" the content type, "not
    // found" the status. "truncated" is a complete reply with half an archive, so the transfer
    // succeeds and unpacking fails. "cut off" announces the full size but sends 100 bytes, so the
    // transfer itself fails and counts as a communication failure.
    const std::vector<Case> cases{
        {"html", [&](const std::string& p) { server.Answer(p, 200, archive, "text/html"); },
         "Unknown content-type for received file.", 0},
        {"truncated", [&](const std::string& p) { server.Answer(p, 200, archive.substr(0, archive.size() / 2), "application/zip"); },
         "Failed to load 'bad'", 0},
        {"cut off", [&](const std::string& p) { server.TruncateBody(p, archive.substr(0, 100), archive.size()); }, "", 1},
        {"escaping", [&](const std::string& p) { server.Answer(p, 200, std::string(escaping.begin(), escaping.end()), "application/zip"); },
         "Failed to load 'bad'", 0},
        {"empty", [&](const std::string& p) { server.Answer(p, 200, "", "application/zip"); }, "Server returned an empty file", 0},
        {"failed", [&](const std::string& p) { server.Answer(p, 200, R"({"status":"failed"})", kJson); },
         "Server failed to return a snapshot.", 0},
        {"odd json", [&](const std::string& p) { server.Answer(p, 200, R"({"status":"what"})", "application/json; charset=utf-8"); },
         "Unhandled response from server.", 0},
        {"not found", [&](const std::string& p) { server.Answer(p, 404, archive, "application/zip"); }, "", 1},
    };
    int path = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        communicationFailures = 0;
        // A path of its own for each case, so one case's reply cannot serve another.
        const std::string file = "/bad" + std::to_string(++path) + ".zip";
        c.answer(file);
        Controller::LoadOnline(Online("bad", file));
        Settle();
        // Here an empty message means that the text is not checked, unlike in the list test, where
        // it expects silence.
        if (*c.message) {
            EXPECT_EQ(LastMessage(), c.message);
        }
        EXPECT_EQ(communicationFailures, c.communicationFailures);
        // File and memory are checked separately, as a failed load could have touched either one
        // alone.
        EXPECT_EQ(Read(SavedData::SAVED_DATA_FILE), savedFile);
        EXPECT_EQ(Read("CraftedItems/Mine.png"), "mine");
        EXPECT_EQ(SavedData::GetInt("stars", -1), 8);
        EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "outside.txt"));
        EXPECT_TRUE(FilesIn(dataDir / "no_backup").empty());
    }
}

TEST_F(SnapshotServer, APlainHttpServerElsewhereIsNeverSentAPassword) {
    // Takes the place of the loopback address set by the fixture.
    UseKitSettings({{"snapshot_server_url", "http://example.com"}});
    bool answered = false;
    Controller::Authenticate("a", "secret", [&](std::optional<LoginResponse> reply) {
        answered = true;
        // This check would be skipped unnoticed if the callback never ran, so answered is tested
        // outside it.
        EXPECT_FALSE(reply);
    });
    Settle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(communicationFailures, 1);
    EXPECT_TRUE(log.HasContaining("must be reached over HTTPS"));
}

}  // namespace
