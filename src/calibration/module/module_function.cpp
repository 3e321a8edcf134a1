/*
 * callFunction sends one named function frame to the module on the link's worker, optionally with
 * a shorter read time-out, and passes the FunctionReply to done on the receiver's side. shownText
 * and keyedText turn stored text into QString for the widgets.
 */
#include "calibration/module/module_function.h"

#include <memory>
#include <mutex>

#include "calibration/framework/calibration_link.h"
#include "document/configuration_document.h"
#include "protocol/name_hash.h"
#include "text/texts.h"

namespace vantor::gui {

void callFunction(CalibrationLink& link, QObject* receiver, FunctionCall call,
                  std::function<void(const FunctionReply&)> done) {
    auto reply = std::make_shared<FunctionReply>();
    DeviceIO& frames = link.document().link().frames();
    link.post(
        receiver,
        [&frames, call = std::move(call), reply] {
            // No frame of another thread goes out while the port waits with the short time-out.
            const std::lock_guard frame(frames.frameLock());
            Line& line = frames.line();
            const LineTimeouts saved = line.timeouts();
            if (call.readTimeoutMs) {
                LineTimeouts shortened = saved;
                // Only the total constant read time-out changes; the other time-outs keep their
                // saved values.
                shortened.readTotalConstant = *call.readTimeoutMs;
                line.applyTimeouts(shortened);
            }
            ExchangeEnd end = frames.ExchangeFrame(call.requestBit, hash_name(call.name), call.data, reply->data);
            if (call.readTimeoutMs) line.applyTimeouts(saved);
            // A reply that arrives but is too short counts as undecodable; for example, 2 bytes
            // against a shortestReply of 4 fail.
            if (end.succeeded() && reply->data.size() < call.shortestReply) end = {ExchangeOutcome::NotDecoded};
            reply->ok = end.succeeded();
            if (!reply->ok) reply->errorText = frames.outcomeText(end);
        },
        [reply, done = std::move(done)] {
            // done may be empty, and the call then only sends the frame.
            if (done) done(*reply);
        });
}

// Turns CRLF into LF so that labels do not show doubled breaks.
QString shownText(const std::string& text) { return QString::fromStdString(text).replace("\r\n", "\n"); }

QString keyedText(const char* key) { return QString::fromStdString(TextByKey(key)); }

}  // namespace vantor::gui
