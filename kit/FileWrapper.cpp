/*
 * Turns file reads, writes and appends into queued tasks and their outcomes into a FileTaskCode.
 * Each public call hands Queue a body that does the disk work and a function that receives its
 * result. The bodies share no state with the component; the queue, keyed by path, is what keeps
 * tasks on one file in order.
 */
#include "kit/FileWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/DataFolder.h"

namespace Plumora {
namespace {

// Built on first use, so the static calls need no component to exist.
platform::KeyedTaskQueue& Tasks() {
    static platform::KeyedTaskQueue queue;
    return queue;
}

}  // namespace

void FileWrapper::Awake() {
    // A second copy leaves before claiming `instance` or being kept across scenes.
    if (instance && instance.get() != this) {
        engine::Engine::Current().Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Engine::Current().KeepAcrossScenes(gameObject());
}

void FileWrapper::OnDestroy() {
    // The check matters when a duplicate is destroyed: it must not clear the reference to the live
    // component.
    if (instance.get() == this) instance.reset();
}

void FileWrapper::ReadFileAsync(const std::string& path, OnFileReadCallback callback) {
    Queue(path, ReadText, [callback](const FileResult& result) {
        if (!callback) return;
        // The failure description stays with the task; readers get the empty text.
        callback(result.code, result.code == FileTaskCode::Success ? result.contents : std::string());
    });
}

void FileWrapper::WriteFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback) {
    // The text is copied into the task, since the caller's string may be gone by the time it runs.
    Queue(path, [contents](const std::string& target) { return WriteText(target, contents); },
          [callback](const FileResult& result) {
              if (callback) callback(result.code);
          });
}

void FileWrapper::AppendFileAsync(const std::string& path, const std::string& contents, OnFileSavedCallback callback) {
    Queue(
        path,
        [contents](const std::string& target) {
            auto appended = platform::DataFolder::AppendAllText(target, contents);
            return appended ? FileResult{FileTaskCode::Success, {}} : FileResult{FileTaskCode::Error, appended.errorText()};
        },
        [callback](const FileResult& result) {
            if (callback) callback(result.code);
        });
}

bool FileWrapper::WaitUntilIdle(std::chrono::milliseconds timeout) { return Tasks().WaitUntilIdle(timeout); }

void FileWrapper::Queue(const std::string& path, Body body, std::function<void(const FileResult&)> done) {
    // An empty path never reaches the queue: `done` runs before this call returns, with
    // FileNotFound even for a write or append.
    if (path.empty()) {
        done(FileResult{FileTaskCode::FileNotFound, {}});
        return;
    }
    Tasks().Enqueue(
        path, [path, body = std::move(body)] { return body(path); },
        [done = std::move(done)](const platform::Task<FileResult>& task) {
            // A body that threw still ends with a code, never without one.
            done(task.succeeded() ? *task.result() : FileResult{FileTaskCode::Error, task.error()});
        });
}

// Keeps a missing file apart from other failures, so callers can treat a first run differently
// from a disk error.
FileWrapper::FileResult FileWrapper::ReadText(const std::string& path) {
    auto text = platform::DataFolder::ReadAllText(path);
    if (text) return {FileTaskCode::Success, std::move(text).value()};
    if (text.error().IsNotFound()) return {FileTaskCode::FileNotFound, "File not found"};
    return {FileTaskCode::Error, text.errorText()};
}

FileWrapper::FileResult FileWrapper::WriteText(const std::string& path, const std::optional<std::string>& text) {
    // No text means the conversion failed; returning before the write leaves the existing file
    // untouched. An empty string is still a text and is written as such.
    if (!text) return {FileTaskCode::Error, "The record could not be converted to JSON"};
    auto written = platform::DataFolder::WriteAllText(path, *text);
    return written ? FileResult{FileTaskCode::Success, {}} : FileResult{FileTaskCode::Error, written.errorText()};
}

}  // namespace Plumora
