/*
 * Tests saving and loading of a device configuration, both as a binary archive and as a text form.
 * StoreConfiguration serialises a description tree behind a header with a model number.
 * LoadConfiguration reads it back through a ConfigurationTarget, which rebuilds the tree for the
 * stored model and receives each parameter to log. DescriptionTarget builds trees from a small
 * description text, and the helpers walk a tree in stored order and fill every field with distinct
 * values, so any field lost in a round trip shows up. Further tests pin the exact bytes, header
 * schemas, truncated and corrupted input, unmatched records, user-facing reports, and a save that
 * fails on a full disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "description/catalogue.h"
#include "description/tree_description.h"
#include "document/configuration_file.h"
#include "platform/encoding.h"
#include "platform/file_access.h"
#include "support/recording_ui.h"
#include "support/temporary_folder.h"
#include "text/texts.h"

namespace vantor {
namespace {

// Three input branches with the same two indexed parameters, a network branch and a
// parameter of the root.
constexpr const char* kDescription =
    "parameter Name string Device_name\n"
    "parameter In int Input_value\n"
    "parameter Log int Logic\n"
    "parameter Addr int Address\n"
    "branch Input# 3 0 0 In Log\n"
    "branch Network_parameters 1 4 4 Addr\n"
    "root Device 1 0 0 Name Input# Network_parameters\n";

// The document side of a load: rebuilds the tree from a description text and keeps
// what it was asked.
class DescriptionTarget : public ConfigurationTarget {
public:
    // Builds at construction so root() can be used, and filled, before any load.
    explicit DescriptionTarget(std::string text = kDescription) : text_(std::move(text)) { build(); }

    // Keeps each model a rebuild was asked for; tests read this list to see whether the load
    // rebuilt the tree, and for which model.
    DescBranch* RebuildTree(std::optional<int> model) override {
        models.push_back(model);
        return build();
    }
    // A separate tree from the same text, whatever model is asked for.
    std::unique_ptr<TreeDescription> ScratchTree(std::optional<int>) override {
        auto scratch = std::make_unique<TreeDescription>(ui);
        scratch->LoadTreeText(text_, kNoModel);
        return scratch;
    }
    // Keeps the value the parameter had when it was handed over, so a later change cannot hide
    // what was logged.
    void OnLogParameter(Parameter& parameter) override { logged.emplace_back(&parameter, parameter.valueText); }

    // Reloads the same description text and returns the resulting root.
    DescBranch* build() {
        description.LoadTreeText(text_, kNoModel);
        return description.rootBranch;
    }
    DescBranch& root() const { return *description.rootBranch; }

    test::RecordingUserInterface ui;
    TreeDescription description{ui};
    std::vector<std::optional<int>> models;
    std::vector<std::pair<Parameter*, std::string>> logged;  // and the value it had then

private:
    std::string text_;
};

// Every parameter in stored order: a branch's own, then those of its sub-branches.
void collect(DescBranch& branch, std::vector<Parameter*>& parameters, std::vector<DescBranch*>& branches) {
    // A branch is listed before its parameters, then its sub-branches depth first, so both lists
    // follow one walk of the tree.
    branches.push_back(&branch);
    for (const auto& p : branch.parameters()) parameters.push_back(p.get());
    for (const auto& sub : branch.subBranches()) collect(*sub, parameters, branches);
}
std::vector<Parameter*> parametersOf(DescBranch& root) {
    std::vector<Parameter*> parameters;
    std::vector<DescBranch*> branches;
    collect(root, parameters, branches);
    return parameters;
}
std::vector<DescBranch*> branchesOf(DescBranch& root) {
    std::vector<Parameter*> parameters;
    std::vector<DescBranch*> branches;
    collect(root, parameters, branches);
    return branches;
}

// A tuple lets one EXPECT_EQ compare every stored field and print them all on failure; the outcome
// is left out and checked separately.
auto storedFields(const Parameter& p) {
    return std::tuple(p.name, p.valueText, p.description, p.indexed, p.dataIndex, p.addressOffset, p.userEditable,
                      p.errorText, p.valueChanged, p.editableChanged, p.ownerChanged, p.editable, p.manufacturerOwned,
                      p.tableMode);
}

// Gives every parameter and branch values of its own, none of them the build's.
void fillDistinctly(DescBranch& root) {
    int i = 0;
    for (Parameter* p : parametersOf(root)) {
        ++i;
        // The first value is 300 characters, more than a one-byte length can hold, and the
        // Cyrillic texts exercise the stored encoding; every third error text is empty.
        p->valueText = i == 1 ? std::string(300, 'v') : "Значение " + std::to_string(i);
        p->description = "описание " + std::to_string(i);
        p->errorText = i % 3 == 0 ? std::string() : "Ошибка " + std::to_string(i);
        // The flags use different divisors, so no two share a pattern along the list; for example,
        // parameter 6 has userEditable 0 but valueChanged, ownerChanged, editable and
        // manufacturerOwned all 1.
        p->userEditable = i % 2;
        p->valueChanged = (i / 2) % 2;
        p->editableChanged = (i / 3) % 2;
        p->ownerChanged = (i / 4) % 2;
        p->editable = (i + 1) % 2;
        p->manufacturerOwned = (i / 5) % 2;
        // A negative table mode checks that the sign survives storage.
        p->tableMode = -7 * i;
    }
    int b = 0;
    for (DescBranch* branch : branchesOf(root)) {
        ++b;
        branch->setName("Ветвь " + std::to_string(b));
        // Counts from 11 and negative indexes cannot match the values a fresh build gives.
        branch->setCount(10 + b);
        branch->setIndex(-b);
    }
}

std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    // Each int is cut to one byte, so values from 0x80 to 0xFF become the matching byte.
    for (const int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

// The header every stored file begins with; withHeader shows its third byte is the schema, and the
// model byte follows the class name.
const std::string kDocumentClass = bytesOf({0xFF, 0xFF, 0x05, 0x00, 0x09, 0x00}) + "CPlimoDoc";

TEST(ConfigurationFile, RoundTripRestoresEveryStoredField) {
    DescriptionTarget source;
    fillDistinctly(source.root());
    const std::string bytes = StoreConfiguration(3, &source.root());

    DescriptionTarget loaded;
    ASSERT_EQ(LoadConfiguration(bytes, loaded), ConfigurationLoad::Loaded);
    // The load rebuilt the tree once, asking for the stored model 3.
    EXPECT_EQ(loaded.models, (std::vector<std::optional<int>>{3}));
    const auto expected = parametersOf(source.root());
    const auto actual = parametersOf(loaded.root());
    // Eight parameters: Name, then In and Log for each of three inputs, then Addr.
    ASSERT_EQ(actual.size(), 8u);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(storedFields(*actual[i]), storedFields(*expected[i])) << i;
    // The indexed ones are told apart by their index.
    EXPECT_EQ(actual[2]->name, "Log");
    EXPECT_EQ(actual[2]->dataIndex, 0);
    EXPECT_EQ(actual[4]->name, "Log");
    EXPECT_EQ(actual[4]->dataIndex, 1);

    const auto expectedBranches = branchesOf(source.root());
    const auto actualBranches = branchesOf(loaded.root());
    ASSERT_EQ(actualBranches.size(), expectedBranches.size());
    for (std::size_t i = 0; i < actualBranches.size(); ++i) {
        EXPECT_EQ(actualBranches[i]->name(), expectedBranches[i]->name());
        EXPECT_EQ(actualBranches[i]->count(), expectedBranches[i]->count());
        EXPECT_EQ(actualBranches[i]->index(), expectedBranches[i]->index());
    }

    // Each "Log" of the tree reaches the device model once its record is read.
    ASSERT_EQ(loaded.logged.size(), 3u);
    for (const auto& [parameter, value] : loaded.logged) {
        EXPECT_EQ(parameter->name, "Log");
        // The logged value equals the final one, so a parameter is handed over only after its
        // record's value is in place.
        EXPECT_EQ(value, parameter->valueText);
    }
    // The first logged parameter is the first input's Log, so logging follows stored order.
    EXPECT_EQ(loaded.logged[0].first, actual[2]);
}

// The root's own parameter, indexed ones in branches of one title but for the number:
// the text form carries every value that can be written, and keeps what cannot (a
// string, which has no writer) as a comment.
TEST(ConfigurationFile, TheTextFormCarriesEveryWritableValueOfTheTree) {
    DescriptionTarget source;
    int i = 0;
    for (Parameter* p : parametersOf(source.root())) {
        // Values 7, 14, 21 and so on, so Name gets "7".
        p->valueText = std::to_string(++i * 7);
        p->userEditable = 1;
    }
    const std::string text = StoreConfigurationText(kNoModel, source.root(), "");
    EXPECT_TRUE(text.starts_with("# A Vantor configuration as text")) << text;
    // The string parameter appears only as a comment line.
    EXPECT_NE(text.find("\n# \"Name\" = \"7\""), std::string::npos) << text;
    EXPECT_NE(text.find("\n[vantor]\n"), std::string::npos) << text;

    DescriptionTarget loaded;
    std::vector<TextProblem> problems;
    ASSERT_EQ(LoadConfiguration(text, loaded, &problems), ConfigurationLoad::Loaded) << DescribeTextProblems(problems);
    const auto expected = parametersOf(source.root());
    const auto actual = parametersOf(loaded.root());
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        const bool key = actual[k]->name != "Name";
        // Name comes back as "no data" because its comment line is not read back as a value.
        EXPECT_EQ(actual[k]->valueText, key ? expected[k]->valueText : "no data") << actual[k]->name << k;
    }
}

TEST(ConfigurationFile, StoredBytes) {
    DescriptionTarget source(
        "parameter Addr int Address\nbranch Input# 2 0 0 Addr\n"
        "root Device 1 0 0 Addr Input#\n");
    // The root's own Addr, the first of its parameters.
    Parameter& addr = *source.root().parameters()[0];
    addr.valueText = "16";
    addr.errorText = "e";
    addr.manufacturerOwned = 1;
    const std::string bytes = StoreConfiguration(3, &source.root());

    const std::string parameterRecordTail = bytesOf({
        0x00,                    // indexed
        0x00, 0x00, 0x00, 0x00,  // data index
        0x00, 0x00, 0x00, 0x00,  // address offset
        0x01,                    // user-editable
    });
    // The expected start of the file, in stored order: header, model, root branch class by name
    // and its name, parameter count, key, converter class and the parameter's name and value,
    // parameter class and description, the record tail, error text, flags, table mode, the root's
    // count and index, and then the first sub-branch.
    const std::string expected = kDocumentClass + bytesOf({3}) +  // model
                                 bytesOf({0xFF, 0xFF, 0x03, 0x00, 0x0A, 0x00}) + "DescBranch" +
                                 "\x06"
                                 "Device" +                           // root branch
                                 bytesOf({1, 0, 0, 0}) +              // one parameter
                                 bytesOf({0x62, 0x9F, 0xFF, 0xFF}) +  // key of "Addr"
                                 bytesOf({0xFF, 0xFF, 0x03, 0x00, 0x0B, 0x00}) +
                                 "MyConverter" +
                                 "\x04"
                                 "Addr" +
                                 "\x02"
                                 "16" +
                                 bytesOf({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}) + "Parameter" +
                                 "\x07"
                                 "Address" +
                                 parameterRecordTail +
                                 "\x01"
                                 "e" +
                                 bytesOf({0, 0, 0, 1, 1}) +  // error text, changed flags, editable, manufacturer owned
                                 bytesOf({0, 0, 0, 0}) +     // table mode
                                 bytesOf({1, 0, 0, 0, 1, 0, 0, 0}) +  // count, index
                                 bytesOf({0x02, 0x80}) +
                                 "\x07"
                                 "Input 1";  // the first sub-branch, its class by number
    // Only the prefix is fixed; the rest of the tree follows it.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    // The parameter of the second input: indexed 1, and the two later classes by number.
    const std::string second = bytesOf({0x62, 0x9F, 0x01, 0x00, 0x03, 0x80, 0x04}) + "Addr" +
                               "\x07"
                               "no data" +
                               bytesOf({0x04, 0x80});
    EXPECT_NE(bytes.find(second), std::string::npos);
}

// The file keeps the error text and no outcome; the note of a value never written gets
// its outcome back, any other text comes back as a text alone.
TEST(ConfigurationFile, ErrorTextsAreStoredWithoutTheirOutcome) {
    const std::string note = Text("IDS_NODATAMSG");
    const struct {
        std::string text;
        ExchangeOutcome stored, loaded;
    } cases[] = {
        {note, ExchangeOutcome::NoData, ExchangeOutcome::NoData},
        {note, ExchangeOutcome::Success, ExchangeOutcome::NoData},
        {Text("IDS_NOCARRIER"), ExchangeOutcome::Timeout, ExchangeOutcome::Success},
        {"", ExchangeOutcome::Success, ExchangeOutcome::Success},
    };
    for (const auto& c : cases) {
        DescriptionTarget source;
        Parameter& name = *source.root().parameters()[0];
        // Storing with the text alone and then with an explicit outcome must give identical bytes,
        // so no outcome is written.
        name.SetError(c.text);
        const std::string bytes = StoreConfiguration(3, &source.root());
        name.SetError(c.text, {c.stored});
        EXPECT_EQ(StoreConfiguration(3, &source.root()), bytes) << c.text;

        DescriptionTarget loaded;
        ASSERT_EQ(LoadConfiguration(bytes, loaded), ConfigurationLoad::Loaded);
        const Parameter& back = *loaded.root().parameters()[0];
        EXPECT_EQ(back.errorText, c.text);
        // Only the no-data note gets its outcome back on load; any other text returns with
        // Success, even one stored after a timeout.
        EXPECT_EQ(back.outcome, c.loaded) << c.text;
    }
}

TEST(ConfigurationFile, WithoutATreeOnlyTheHeaderIsStored) {
    // Without a tree only the header and the model byte are stored, and kNoModel is written as
    // 0xFF.
    EXPECT_EQ(StoreConfiguration(kNoModel, nullptr), kDocumentClass + bytesOf({0xFF}));
    EXPECT_EQ(StoreConfiguration(22, nullptr), kDocumentClass + bytesOf({22}));
}

// The stored tree behind a header of another schema.
std::string withHeader(int schema, const std::string& afterClass, const std::string& stored) {
    // Keeps everything after the stored header and model byte and puts a header of the given
    // schema in front, followed by whatever the case places after the class name.
    return bytesOf({0xFF, 0xFF, schema, 0x00, 0x09, 0x00}) + "CPlimoDoc" + afterClass +
           stored.substr(kDocumentClass.size() + 1);
}

TEST(ConfigurationFile, DocumentHeaderSchemas) {
    DescriptionTarget source;
    fillDistinctly(source.root());
    const std::string stored = StoreConfiguration(5, &source.root());
    struct Case {
        int schema;
        std::string afterClass;
        ConfigurationLoad outcome;
        std::vector<std::optional<int>> rebuilds;
    };
    // Schema 5 carries a model byte, with 0xFF read as no model; schemas 3 and 4 have no model and
    // rebuild with nullopt, schema 4 after four other bytes. Schema 1 is reported as an old
    // version, and 0, 2, 6 and 7 as damaged.
    const Case cases[] = {
        {5, bytesOf({7}), ConfigurationLoad::Loaded, {7}},
        {5, bytesOf({0xFF}), ConfigurationLoad::Loaded, {kNoModel}},
        {3, "", ConfigurationLoad::Loaded, {std::nullopt}},
        {4, "skip", ConfigurationLoad::Loaded, {std::nullopt}},
        {1, bytesOf({5}), ConfigurationLoad::OldVersion, {}},
        {0, bytesOf({5}), ConfigurationLoad::Damaged, {}},
        {2, bytesOf({5}), ConfigurationLoad::Damaged, {}},
        {6, bytesOf({5}), ConfigurationLoad::Damaged, {}},
        {7, bytesOf({5}), ConfigurationLoad::Damaged, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema);
        DescriptionTarget target;
        Parameter& first = *target.root().parameters()[0];
        first.valueText = "before";
        EXPECT_EQ(LoadConfiguration(withHeader(c.schema, c.afterClass, stored), target), c.outcome);
        // The header alone says the same, before anything is rebuilt.
        EXPECT_EQ(CheckConfigurationHeader(withHeader(c.schema, c.afterClass, stored)), c.outcome);
        // A refused header rebuilds nothing and leaves the first value as "before"; an accepted
        // one loads the stored value.
        EXPECT_EQ(target.models, c.rebuilds);
        const std::string& value = target.root().parameters()[0]->valueText;
        EXPECT_EQ(value, c.rebuilds.empty() ? "before" : source.root().parameters()[0]->valueText);
    }
}

TEST(ConfigurationFile, AFileThatIsNoConfigurationChangesNothing) {
    // Empty input, a header without its model byte, and foreign bytes are all unreadable and cause
    // no rebuild.
    for (const std::string& bytes : {std::string(), kDocumentClass, std::string("PK\x03\x04 not ours")}) {
        DescriptionTarget target;
        EXPECT_EQ(LoadConfiguration(bytes, target), ConfigurationLoad::Unreadable);
        EXPECT_EQ(CheckConfigurationHeader(bytes), ConfigurationLoad::Unreadable);
        EXPECT_TRUE(target.models.empty());
    }
}

TEST(ConfigurationFile, ATruncatedFileKeepsWhatWasRead) {
    DescriptionTarget source;
    fillDistinctly(source.root());
    const std::string stored = StoreConfiguration(3, &source.root());
    const auto expected = parametersOf(source.root());

    // Cut inside the value text of the second input's "In", the fourth parameter.
    const std::size_t secondIn = stored.find(
        "\x02"
        "In",
        stored.find("\x02"
                    "In") +
            1);
    ASSERT_NE(secondIn, std::string::npos);
    DescriptionTarget loaded;
    // 3 bytes skip the length and the name, then 5 more cut into the value text.
    EXPECT_EQ(LoadConfiguration(std::string_view(stored).substr(0, secondIn + 3 + 5), loaded),
              ConfigurationLoad::EndedEarly);
    const auto actual = parametersOf(loaded.root());
    // The first three parameters, Name and the first input's In and Log, were fully read; the rest
    // keep their build defaults.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(storedFields(*actual[i]), storedFields(*expected[i])) << i;
    for (std::size_t i = 3; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i]->valueText, "no data") << i;
        EXPECT_EQ(actual[i]->errorText, "") << i;
    }

    // Wherever the file ends, the load ends quietly with what it had.
    for (std::size_t length = kDocumentClass.size() + 1; length < stored.size(); ++length) {
        DescriptionTarget target;
        ASSERT_EQ(LoadConfiguration(std::string_view(stored).substr(0, length), target), ConfigurationLoad::EndedEarly)
            << length;
    }
}

TEST(ConfigurationFile, AnArchiveErrorKeepsTheValuesReadSoFar) {
    DescriptionTarget source;
    fillDistinctly(source.root());
    const std::string stored = StoreConfiguration(3, &source.root());

    // A class name the program does not know, in the first parameter record.
    std::string unknownName = stored;
    // A name of the same length keeps every later byte in place, so only the class lookup fails.
    unknownName.replace(unknownName.find("MyConverter"), 11, "MyConvertex");
    DescriptionTarget first;
    EXPECT_EQ(LoadConfiguration(unknownName, first), ConfigurationLoad::InvalidFormat);
    // The root's name was read before the failing record, but the first parameter's value was not.
    EXPECT_EQ(first.root().name(), "Ветвь 1");
    EXPECT_EQ(first.root().parameters()[0]->valueText, "no data");

    // A class number never given, for the last branch: all before it stays loaded.
    std::string unknownNumber = stored;
    // Names are stored in cp1251, so the search text is converted first.
    const std::size_t lastBranch =
        unknownNumber.find(utf8ToCp1251("\x07"
                                        "Ветвь 5"));
    ASSERT_NE(lastBranch, std::string::npos);
    // These two bytes are the branch class reference seen in StoredBytes; they are replaced with a
    // number that was never assigned.
    ASSERT_EQ(unknownNumber.substr(lastBranch - 2, 2), bytesOf({0x02, 0x80}));
    unknownNumber.replace(lastBranch - 2, 2, bytesOf({0x09, 0x80}));
    DescriptionTarget loaded;
    EXPECT_EQ(LoadConfiguration(unknownNumber, loaded), ConfigurationLoad::InvalidFormat);
    const auto expected = parametersOf(source.root());
    const auto actual = parametersOf(loaded.root());
    // Every parameter but the last loaded; the last, the network branch's Addr, keeps its default.
    for (std::size_t i = 0; i + 1 < actual.size(); ++i) EXPECT_EQ(storedFields(*actual[i]), storedFields(*expected[i]));
    EXPECT_EQ(actual.back()->name, "Addr");
    EXPECT_EQ(actual.back()->valueText, "no data");
}

TEST(ConfigurationFile, StoredParametersWithoutCounterpartAreDropped) {
    // "Old" and "Log" are gone from the tree the file is read into, "New" is new there,
    // and the two "Same" have one key: the later one takes both records.
    DescriptionTarget source(
        "parameter Old int o\nparameter Log int l\nparameter Addr int a\nparameter New int n\n"
        "parameter Same int s\nroot Device 1 0 0 Old Addr Log Same Same\n");
    const auto stored = parametersOf(source.root());
    // Stored as Old=0, Addr=1, Log=2, Same=3, Same=4.
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i]->valueText = "stored " + std::to_string(i);
    const std::string bytes = StoreConfiguration(3, &source.root());

    DescriptionTarget loaded(
        "parameter Addr int a\nparameter New int n\nparameter Same int s\n"
        "root Device 1 0 0 New Same Addr Same\n");
    EXPECT_EQ(LoadConfiguration(bytes, loaded), ConfigurationLoad::Loaded);
    std::vector<std::string> values;
    for (const Parameter* p : parametersOf(loaded.root())) values.push_back(p->name + "=" + p->valueText);
    // New has no record and the first Same gets none; both Same records land on the later Same, so
    // the one read last, stored 4, wins.
    EXPECT_EQ(values, (std::vector<std::string>{"New=no data", "Same=no data", "Addr=stored 1", "Same=stored 4"}));
    // Log is missing from the loaded tree, so nothing is logged.
    EXPECT_TRUE(loaded.logged.empty());
}

// A record may not make a parameter of the tree address another module parameter,
// element or module: a foreign file must not redirect a later write.
TEST(ConfigurationFile, ARecordKeepsWhatItsParameterAddresses) {
    DescriptionTarget source("parameter Addr int a\nroot Device 1 0 0 Addr\n");
    Parameter& stored = *source.root().parameters()[0];
    stored.valueText = "16";
    stored.dataIndex = 5;
    // A nonzero data index and address offset are stored so the load can be checked to ignore
    // them.
    stored.addressOffset = -1;  // would go to every module
    const std::string bytes = StoreConfiguration(3, &source.root());
    const std::string name = std::string("\x04") + "Addr";
    ASSERT_NE(bytes.find(name), std::string::npos);

    struct Case {
        std::string storedName;
        std::string name;
    };
    const Case cases[] = {{"ADDR", "ADDR"}, {"INIT", "Addr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedName);
        std::string spoiled = bytes;
        // Overwrites the four name characters after the length byte; the same length keeps the
        // rest of the record aligned.
        spoiled.replace(spoiled.find(name) + 1, 4, c.storedName);
        DescriptionTarget loaded("parameter Addr int a\nroot Device 1 0 0 Addr\n");
        ASSERT_EQ(LoadConfiguration(spoiled, loaded), ConfigurationLoad::Loaded);
        const Parameter& p = *loaded.root().parameters()[0];
        // A stored name of ADDR is taken over, but INIT leaves the tree's name; in both cases the
        // value is read while the stored 5 and -1 are not.
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.valueText, "16");
        EXPECT_EQ(p.dataIndex, 0);
        EXPECT_EQ(p.addressOffset, 0);
    }
}

TEST(ConfigurationFile, PeekFindsTheModelOfCurrentHeadersOnly) {
    DescriptionTarget source;
    const std::string stored = StoreConfiguration(9, &source.root());
    EXPECT_EQ(PeekConfigurationModel(stored), 9);
    EXPECT_EQ(PeekConfigurationModel(StoreConfiguration(kNoModel, nullptr)), kNoModel);
    // Schema 6 still yields its model byte here, though a load of it reports damage; older schemas
    // and a header with no model byte yield nothing.
    EXPECT_EQ(PeekConfigurationModel(withHeader(6, bytesOf({4}), stored)), 4);
    EXPECT_EQ(PeekConfigurationModel(withHeader(4, "skip", stored)), std::nullopt);
    EXPECT_EQ(PeekConfigurationModel(withHeader(3, "", stored)), std::nullopt);
    EXPECT_EQ(PeekConfigurationModel(kDocumentClass), std::nullopt);
    EXPECT_EQ(PeekConfigurationModel("garbage"), std::nullopt);
}

TEST(ConfigurationFile, ReportsOfALoad) {
    struct Case {
        ConfigurationLoad outcome;
        std::string text;
        bool opened;
    };
    const Case cases[] = {
        {ConfigurationLoad::Loaded, "", true},
        {ConfigurationLoad::OldVersion, "Cannot load the configuration file due to the old file version", false},
        {ConfigurationLoad::Damaged, "Configuration file damage", false},
        {ConfigurationLoad::Unreadable, "Invalid file format. Eventually due to the old file version.", false},
        {ConfigurationLoad::InvalidFormat, "Invalid file format. Eventually due to the old file version.", true},
        {ConfigurationLoad::EndedEarly, "", true},
        {ConfigurationLoad::NoTree, "", true},
    };
    // InvalidFormat shares Unreadable's text but counts as opened, since part of the file was
    // loaded; a caption is given only where there is a text.
    for (const auto& c : cases) {
        const ConfigurationLoadReport report = ReportOfLoad(c.outcome);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(report.textKey.empty() ? "" : Text(report.textKey), c.text);
        EXPECT_EQ(report.captionKey.empty() ? "" : Text(report.captionKey), c.text.empty() ? "" : "File opening error");
        EXPECT_EQ(report.opened, c.opened);
    }
}

// While it lives, no file may grow beyond `bytes`: a longer write fails as on a full
// disk (even for root, whom a read-only folder would not stop). Whatever the process
// writes meanwhile is held to it, its test output too.
class FileSizeLimit {
public:
    // Lowers only the current limit and ignores SIGXFSZ, so an oversized write fails with an error
    // instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the saved limit and the previous handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Not copyable, so the restore happens exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

class ConfigurationFileSave : public test::TemporaryFolderTest {};

// The disk full from the start, and filling up halfway through the new file.
TEST_F(ConfigurationFileSave, AFailedSaveKeepsThePreviousFile) {
    DescriptionTarget source;
    const std::string file = path("config.vantor");
    const std::string previous = StoreConfiguration(kNoModel, nullptr);
    const std::string next = StoreConfiguration(3, &source.root());
    std::string reason;
    // The first save, with no tree, writes exactly the header bytes kept in previous.
    ASSERT_TRUE(SaveConfigurationFile(file, ConfigurationForm::Binary, kNoModel, nullptr, reason)) << reason;
    // No room at all, then room for half of the new file.
    for (const rlim_t room : {rlim_t{0}, rlim_t{next.size() / 2}}) {
        SCOPED_TRACE(room);
        bool saved = true;
        reason.clear();
        {
            const FileSizeLimit fullDisk(room);
            saved = SaveConfigurationFile(file, ConfigurationForm::Binary, 3, &source.root(), reason);
        }
        EXPECT_FALSE(saved);
        EXPECT_NE(reason, "");
        std::string bytes;
        ASSERT_TRUE(readFile(file, bytes, reason)) << reason;
        EXPECT_EQ(bytes, previous);
        // Only the configuration file remains, so no partial or temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()),
                  1);
    }

    // Once the limit is lifted, the same save succeeds and replaces the previous file.
    ASSERT_TRUE(SaveConfigurationFile(file, ConfigurationForm::Binary, 3, &source.root(), reason)) << reason;
    std::string bytes;
    ASSERT_TRUE(readFile(file, bytes, reason)) << reason;
    EXPECT_EQ(bytes, next);
}

}  // namespace
}  // namespace vantor
