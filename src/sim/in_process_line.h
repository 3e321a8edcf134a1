#pragma once
// A virtual module on the session's line without a serial port: a line of its own kind.
// The module hears a request only while the line is open with the character format and
// speed it listens with and, behind an adapter that needs one, only in that adapter
// mode; what it does not hear times out.

#include <optional>
#include <string>

#include "link/line.h"
#include "sim/module_line.h"

namespace vantor::sim {

class InProcessLine : public Line {
public:
    explicit InProcessLine(ModuleLine& module) : module_(module) {}

    int Transact(std::string_view request, std::string& reply) override;
    int Close() override;
    bool Usable() const override { return open_; }
    // What the line was opened with last.
    const vantor::LineSettings& settings() const { return settings_; }

    // The adapter mode the module's line works in; none: either.
    std::optional<AdapterMode> adapterNeeded;
    // What Open answers: 0, or a port failure to try the link's handling of it.
    int openResult = 0;

protected:
    // Takes the settings whatever `openResult` says, as a port takes its name.
    int open(const vantor::LineSettings& settings) override;

private:
    bool hears() const;

    ModuleLine& module_;
    vantor::LineSettings settings_;
    bool open_ = false;
};

}  // namespace vantor::sim
