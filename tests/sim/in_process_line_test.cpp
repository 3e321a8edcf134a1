/*
 * Checks that an in-process line reaches its virtual module only when the line's format and
 * adapter match what the module listens with, that a closed or failed line refuses exchanges, and
 * that an overlong reply arrives cut to the reply capacity. Every case builds its own LineBench,
 * so a setting one case changes never carries into the next. It also checks that a description
 * without network values yields the factory settings whatever defaults are passed in.
 */
#include <gtest/gtest.h>

#include "sim/module_fixture.h"
#include "sim/network_parameters.h"
#include "support/module_bench.h"

namespace vantor::sim {
namespace {

using test::ModuleFixture;

// The line opened with the module's format unless a case changes it.
struct LineBench {
    // Members are built in declaration order: the fixture's module exists before moduleLine wraps
    // it, and moduleLine before line is built on it, so reordering the fields would hand a line an
    // unbuilt module.
    LineBench() : moduleLine(fixture.module, FaultInjector({}, 1)), line(moduleLine) {}
    void open() { line.Open(settings); }
    std::string ask() {
        std::string reply;
        // The status goes into the field rather than the return value, so a case can check both
        // the result code and the reply.
        status = line.Transact(test::request(16, "Cnt", true), reply);
        return reply;
    }
    ModuleFixture fixture;
    ModuleLine moduleLine;
    vantor::LineSettings settings;
    InProcessLine line;
    int status = 0;
};

TEST(InProcessLine, ModuleHearsOnlyItsOwnLineFormatAndAdapter) {
    const struct {
        const char* what;
        void (*change)(LineBench&);
        bool heard;
    } cases[] = {
        {"as the module listens", [](LineBench&) {}, true},
        {"other speed", [](LineBench& b) { b.settings.baudRate = 19200; }, false},
        {"even parity", [](LineBench& b) { b.settings.parityCode = 1; }, false},
        {"parity code 0 is none too", [](LineBench& b) { b.settings.parityCode = 0; }, true},
        {"mark parity", [](LineBench& b) { b.settings.parityCode = 2; }, false},
        {"seven data bits", [](LineBench& b) { b.settings.dataBits = 7; }, false},
        {"two stop bits", [](LineBench& b) { b.settings.stopBits = 2; }, false},
        {"adapter the module needs", [](LineBench& b) { b.line.adapterNeeded = kAdapterAuto; }, true},
        {"other adapter", [](LineBench& b) { b.line.adapterNeeded = kAdapterZk7; }, false},
    };
    // A fresh bench per case, so each change applies to the module's own format alone.
    for (const auto& c : cases) {
        LineBench bench;
        c.change(bench);
        bench.open();
        const std::string reply = bench.ask();
        // The line is open in every case, so a request the module does not hear ends as a timeout,
        // never as a failure.
        EXPECT_EQ(bench.status, c.heard ? kTransactDone : kTransactTimeout) << c.what;
        // The reply is empty exactly when the module did not hear the request.
        EXPECT_EQ(!reply.empty(), c.heard) << c.what;
    }
}

TEST(InProcessLine, ClosedLineAndLongReplies) {
    LineBench bench;
    bench.open();
    bench.line.Close();
    EXPECT_FALSE(bench.line.Usable());
    // Closing an already closed line reports -2 instead of succeeding again.
    EXPECT_EQ(bench.line.Close(), -2);
    bench.ask();
    // A closed line fails the exchange outright rather than waiting for a timeout.
    EXPECT_EQ(bench.status, kTransactFailed);
    // openResult makes the next Open return that code, and the line then stays unusable.
    bench.line.openResult = -2;
    EXPECT_EQ(bench.line.Open(bench.settings), -2);
    EXPECT_FALSE(bench.line.Usable());

    // Nine data bytes make a reply longer than the port takes: it arrives cut.
    bench.line.openResult = 0;
    bench.open();
    auto& gain = *bench.fixture.module.parameters().find("Gain");
    gain.type = "string";
    // A string of nine '1' bytes, enough to push the reply past the port's capacity.
    gain.value = Bytes(9, '1');
    std::string reply;
    EXPECT_EQ(bench.line.Transact(test::request(16, "Gain", true), reply), kTransactDone);
    // The exchange still counts as done although the reply was truncated to kReplyCapacity.
    EXPECT_EQ(reply.size(), kReplyCapacity);
}

TEST(FactorySettings, DescriptionWithoutNetworkValuesListensAtTheFactorySettings) {
    // KQ-07's description gives its network parameters no values.
    const ParameterTable table = vantor::test::shippedTable(6);
    // Every field of the passed defaults differs from the expected result, so a match shows the
    // factory values did not come from those defaults.
    const NetworkSettings settings = settingsFromParameters(table, NetworkSettings{1, 11, {2400, Parity::Odd, 7, 2}});
    EXPECT_EQ(settings, (NetworkSettings{16, 8, {9600, Parity::None, 8, 1}}));
}

}  // namespace
}  // namespace vantor::sim
