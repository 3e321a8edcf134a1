/*
 * Appends one time-stamped line per frame to a text file, with bytes escaped so that each frame
 * stays on a single line. printable does the escaping, and FrameLog owns the file from
 * construction to destruction.
 */
#include "sim/frame_log.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace vantor::sim {

std::string printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c < 0x20 || c > 0x7E || c == '\\') {
            // A backslash is escaped too, so every backslash in the output starts an escape; eight
            // bytes hold \xNN and its terminating zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else
            text.push_back(static_cast<char>(c));
    }
    return text;
}

FrameLog::FrameLog(const std::string& path) {
    // Without a file the object stays inert, and write returns at once.
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) throw std::runtime_error("cannot open the log " + path);
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::write(const char* direction, const std::string& bytes, const std::string& from) {
    if (!file_) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Microseconds: a character of a fast line takes less than a tenth of a millisecond.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // An empty sender adds nothing to the line.
    const std::string sender = from.empty() ? from : "  [from " + from + "]";
    std::fprintf(file_, "%s.%06d %s %s%s\n", stamp, static_cast<int>(micros), direction, printable(bytes).c_str(),
                 sender.c_str());
    // Flushing after each line leaves every written frame in the file even if the process ends
    // without closing it.
    std::fflush(file_);
}

}  // namespace vantor::sim
