/*
 * Shared base of the snapshot tests: it starts SavedData and listens to the controller's static
 * events, so messages and deleted names pile up in two vectors in the order they were raised. The
 * file helpers take paths relative to dataDir, and Settle runs frames until pending requests are
 * done. The vectors are not emptied between steps, so a test that judges one step alone clears
 * them first.
 */
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/KitTest.h"
#include "debug/snapshots/GameSnapshotController.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"

/// A started saved-data store over the test's data folder, with the controller's messages recorded.
class SnapshotFixture : public testsupport::KitTest {
protected:
    using Controller = Plumora::SavedDataManager::GameSnapshotController;
    using Message = Controller::Message;
    using GameSnapshot = Plumora::SavedDataManager::GameSnapshot;

    SnapshotFixture() {
        SavedData::Init();
        Controller::MessageEvent.Add([this](const Message& message) { messages.push_back(message); });
        Controller::OnSnapshotDeletedEvent.Add([this](const GameSnapshot& snapshot) { deleted.push_back(snapshot.name); });
    }

    std::filesystem::path Home(const std::string& relative) const { return dataDir / relative; }
    // A failed ASSERT here returns from Write alone; the calling test goes on.
    void Write(const std::string& relative, const std::string& text) const {
        platform::DataFolder::CreateDirectories(Home(relative).parent_path());
        ASSERT_TRUE(platform::DataFolder::WriteAllText(Home(relative), text));
    }
    // The marker tells a file that could not be read from an empty one.
    std::string Read(const std::string& relative) const {
        auto text = platform::DataFolder::ReadAllText(Home(relative));
        return text ? text.value() : std::string("<missing>");
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Home(relative)); }
    /// Every file under the folder, relative to it.
    std::vector<std::string> FilesIn(const std::filesystem::path& folder) const {
        // Stays empty when the folder cannot be listed, so a check for no files also passes if the
        // folder does not exist.
        std::vector<std::string> files;
        if (auto listed = platform::DataFolder::ListRecursive(folder))
            for (const auto& entry : listed.value())
                if (!entry.isDirectory) files.push_back(entry.relativePath.generic_string());
        return files;
    }
    /// Frames in real time until the HTTP client has nothing in flight (at most 10 s).
    void Settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The body runs before the test of the count, so at least one frame passes even when
        // nothing is pending yet.
        do {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (platform::HttpClient::Default().pendingCount() > 0 && std::chrono::steady_clock::now() < until);
        StepFrames(2);
    }
    // Empty when nothing was announced, which tests use to expect silence.
    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back().text; }

    std::vector<Message> messages;
    std::vector<std::string> deleted;
};
