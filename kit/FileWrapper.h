#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "platform/tasks/KeyedTaskQueue.h"

namespace Plumora {

/// Outcome of a background file task.
enum class FileTaskCode { NotCompleted = 0, Success = 1, FileNotFound = 2, Error = 3 };

/// Whole-file reads, writes and appends on background tasks, so the main thread never waits for
/// the disk. Tasks on one path run one after another in the order asked for; tasks on different
/// paths run side by side (paths are compared as exact texts). Callbacks run on the main thread,
/// in a frame after the call (at once only for an empty path); failures never throw, they arrive
/// as FileNotFound or Error. A write goes to a temporary file renamed over the target, so a crash
/// leaves the old text or the new one.
///
/// The component is the program-lifetime instance (a second copy destroys its object); the static
/// calls work without it.
class FileWrapper : public engine::Behaviour {
public:
    using OnFileSavedCallback = std::function<void(FileTaskCode code)>;
    using OnFileReadCallback = std::function<void(FileTaskCode _code, const std::string& _text)>;

    /// The live component.
    static inline engine::Ref<FileWrapper> instance;

    void Awake() override;
    void OnDestroy() override;

    /// Reads the whole file; the text only with Success (empty otherwise).
    static void ReadFileAsync(const std::string& path, OnFileReadCallback callback);
    /// Replaces the file's whole content.
    static void WriteFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback);
    /// Adds to the end of the file, creating it when missing.
    static void AppendFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback);

    /// Writes the record as JSON (through its to_json); a conversion that fails reports Error and
    /// writes nothing.
    template <class T>
    static void Serialize(const std::string& path, const T& obj, std::function<void(FileTaskCode)> callback) {
        Queue(path, [obj](const std::string& target) { return WriteText(target, ToJsonText(obj)); },
              [callback](const FileResult& result) {
                  if (callback) callback(result.code);
              });
    }
    /// Reads a JSON file into a record (through its from_json); nothing when the file cannot be read
    /// or does not hold the record.
    template <class T>
    static void Deserialize(const std::string& path, std::function<void(std::optional<T>)> callback) {
        auto parsed = std::make_shared<std::optional<T>>();
        Queue(
            path,
            [parsed](const std::string& target) {
                FileResult result = ReadText(target);
                if (result.code == FileTaskCode::Success) *parsed = FromJsonText<T>(result.contents);
                return result;
            },
            [callback, parsed](const FileResult&) {
                if (callback) callback(std::move(*parsed));
            });
    }

    /// Waits until every queued task has ended; false when `timeout` passed first (quit, tests).
    static bool WaitUntilIdle(std::chrono::milliseconds timeout);

private:
    /// One ended task: its code and the text read or the failure description.
    struct FileResult {
        FileTaskCode code = FileTaskCode::NotCompleted;
        std::string contents;
    };
    using Body = std::function<FileResult(const std::string& path)>;

    static void Queue(const std::string& path, Body body, std::function<void(const FileResult&)> done);
    static FileResult ReadText(const std::string& path);
    static FileResult WriteText(const std::string& path, const std::optional<std::string>& text);

    template <class T>
    static std::optional<std::string> ToJsonText(const T& obj) {
        try {
            std::string text = nlohmann::json(obj).dump();
            if (!text.empty()) return text;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    template <class T>
    static std::optional<T> FromJsonText(const std::string& text) {
        try {
            return nlohmann::json::parse(text).template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace Plumora
