// CPlimoDoc: construction and start-up, the document's life cycle and the tree
// operations. The module commands are in module_commands.cpp, files in
// document_files.cpp.

#include "document/configuration_document.h"

#include <chrono>

#include "document/configuration_text.h"
#include "document/participation.h"
#include "models/device_models.h"
#include "models/kq08.h"
#include "platform/settings_store.h"
#include "text/texts.h"

namespace vantor {

// The link reads the line settings from networkSettings_ each time it uses them, through the
// lambda. It reports differences to the comparison report and marks the document modified, all
// through this object, which must outlive the link's use of these callbacks.
CPlimoDoc::CPlimoDoc(UserInterface& ui, DocumentFrontEnd& frontEnd, DocumentSetup setup)
    : ui_(ui),
      frontEnd_(frontEnd),
      setup_(std::move(setup)),
      session_(setup_.sessionChoices()),
      link_(session_, ui),
      device_(link_),
      description_(ui) {
    serviceParameters_.InitParameters();
    networkSettings_.InitParameters();
    link_.linkSettingsSource = [this] { return networkSettings_.lineSettings(); };
    link_.onDifference = [this](Parameter& configured, const Parameter& module) {
        compare_.AddDifference(configured, module);
    };
    description_.createDeviceModel = [this](int model) { createDeviceModel(model); };
    link_.onDocumentModified = [this] { setModified(true); };
    // The installation record; a store that cannot be written is no reason to stop.
    OpenSettings(SettingsScope::MachineWide)->writeString("devices", "Vantor");
}

CPlimoDoc::~CPlimoDoc() {
    device_.StopThreads();  // a task may use the tree and the device model
    dropDeviceModel();
}

// The connection dialog appears only in an interactive run whose check failed. "test" ends the run
// even when the module answered.
bool CPlimoDoc::StartUp() {
    const CommandLineSettings& commandLine = setup_.commandLine;
    const bool commandLineMode = commandLine.options & kOptCommandLineMode;
    bool portFailed = false;
    const bool connected = device_.CheckConnection(portFailed);
    if (!connected && !commandLineMode) {
        frontEnd_.CloseSplash();
        if (frontEnd_.RunStartupConnectionDialog()) exitRequested_ = true;
    }
    if (commandLine.mode & kModeTest) exitRequested_ = true;

    bool readWhenOpen = connected;
    if (commandLine.mode & kModeAutoreadOn) readWhenOpen = true;
    // Off is applied after on, so it wins when both are given. For example, connected with both
    // bits set gives false.
    if (commandLine.mode & kModeAutoreadOff) readWhenOpen = false;
    ui_.setOption(OptionSwitch::ReadWhenOpen, readWhenOpen);
    return connected;
}

// Threads are stopped before the description is cleared, since a task may still use the tree.
bool CPlimoDoc::OnNewDocument() {
    device_.StopThreads();
    ClearDescription();
    pathName_.clear();
    setModified(false);
    if (exitRequested_ || !RebuildTree(std::nullopt)) return false;
    // Change marks of the network settings are cleared before the port opens with them.
    networkSettings_.ClearChanged();
    link_.OpenPort(false);
    return true;
}

// Returns null when the description cannot be loaded. treeModel_ then stays kNoModel from
// ClearDescription, so anotherModelOnLine gives false.
DescBranch* CPlimoDoc::RebuildTree(std::optional<int> model) {
    device_.StopThreads();
    ClearDescription();
    // A rebuilt tree does not count as a text form until a text load sets this flag again.
    link_.onlyParametersWithValues = false;
    valuesTime_.clear();
    if (model) session_.setModel(*model);
    description_.deviceVersion = device_.firmware;
    if (!description_.LoadTreeDescription(session_.model())) return nullptr;
    treeModel_ = session_.model();
    return description_.rootBranch;
}

// Builds a second tree from the same description file, with its messages sent to quiet_. The
// document's own tree, model and threads are not touched. Returns null when loading fails.
std::unique_ptr<TreeDescription> CPlimoDoc::ScratchTree(std::optional<int> model) {
    auto scratch = std::make_unique<TreeDescription>(quiet_);
    scratch->descriptionFile = description_.descriptionFile;
    scratch->deviceVersion = device_.firmware;
    if (!scratch->LoadTreeDescription(model.value_or(session_.model()))) return nullptr;
    return scratch;
}

// Clearing the record drops every option bit, so later start-ups and opens behave as in an
// interactive run. The session choices are recomputed from the cleared setup.
void CPlimoDoc::EndCommandLineJob() {
    setup_.commandLine = {};
    session_.choices = setup_.sessionChoices();
}

void CPlimoDoc::setModified(bool modified) {
    // exchange reads and stores the flag in one step, so the callback runs only on a real change.
    // For example, setting true twice calls it once.
    if (modified_.exchange(modified) != modified && onModifiedChanged) onModifiedChanged();
}

bool CPlimoDoc::anotherModelOnLine() const {
    const int onLine = session_.model();
    // Gives false whenever either model is unknown, so a missing tree or an unidentified module
    // never counts as another model.
    return treeModel_ != kNoModel && onLine != kNoModel && onLine != treeModel_;
}

void CPlimoDoc::KeepTreeModel() {
    if (treeModel_ != kNoModel) session_.setModel(treeModel_);
}

void CPlimoDoc::OnLogParameter(Parameter& parameter) {
    if (deviceModel_) deviceModel_->OnLogParameter(parameter);
}

void CPlimoDoc::DeleteContents() {
    if (DescBranch* root = rootBranch()) root->ResetValues();
}

void CPlimoDoc::OnCloseDocument() {
    // INIT is sent as a read of a void parameter with no value text.
    Parameter init("INIT");
    init.type = "void";
    init.valueText.clear();
    link_.ReadParameter(init, false);
    dropDeviceModel();
}

void CPlimoDoc::ClearDescription() {
    frontEnd_.DropRows();
    selectedElement = nullptr;
    description_.Clear();
    treeModel_ = kNoModel;
}

std::string CPlimoDoc::title() const {
    // Only '/' is taken as a separator: "/cfg/a.vantor" gives "a.vantor", and a path without a
    // slash is returned whole.
    if (pathName_.empty()) return Text("AFX_IDS_UNTITLED");
    const std::size_t slash = pathName_.find_last_of('/');
    return slash == std::string::npos ? pathName_ : pathName_.substr(slash + 1);
}

// The old model is dropped first, so the link never points at a model that has been freed.
void CPlimoDoc::createDeviceModel(int model) {
    dropDeviceModel();
    deviceModel_ = CreateDeviceModel(model, *this);
    link_.deviceModel = deviceModel_.get();
    link_.codecContext = ModelCodecContext(deviceModel_.get());
    // Only a CKQ08 model limits the link to eight data bits.
    link_.eightDataBitsOnly = dynamic_cast<const CKQ08*>(deviceModel_.get()) != nullptr;
}

// The link's pointers are cleared before the model is destroyed, so the link is never left holding
// a dangling pointer.
void CPlimoDoc::dropDeviceModel() {
    link_.deviceModel = nullptr;
    link_.codecContext = ModelCodecContext(nullptr);
    deviceModel_.reset();
}

void CPlimoDoc::showError(const std::string& key) {
    ui_.message(Text(key), Text("AFX_IDS_APP_TITLE"), MessageIcon::Error, MessageButtons::Ok);
}

DescBranch* CPlimoDoc::scopeBranch(TreeScope scope) {
    if (scope == TreeScope::WholeTree) {
        if (!rootBranch()) showError("IDS_STRING170");
        return rootBranch();
    }
    // A selection that is not a DescBranch, such as a single parameter's element, gives null after
    // the message.
    auto* branch = dynamic_cast<DescBranch*>(selectedElement);
    if (!branch) showError("IDS_STRING171");
    return branch;
}

bool CPlimoDoc::runTreeOperation(OperationCode code, TreeScope scope) {
    DescBranch* branch = scopeBranch(scope);
    if (!branch || !runTask(code, *branch)) return false;
    // Only a read-all that ran stamps the values time. Any other operation, or a read that did not
    // run, keeps the earlier time.
    if (code == OperationCode::ReadAll) valuesTime_ = ConfigurationTimeText(std::chrono::system_clock::now());
    UpdateAllViews();
    return true;
}

bool CPlimoDoc::runTask(OperationCode code, DescBranch& branch) {
    const int participants = CountParticipants(branch, participationModeOf(code));
    // Reset first, so a task that StartTask refuses leaves no outcome and returns false without
    // telling the front end.
    lastOutcome_.reset();
    // Nothing changed: the module is left alone, not even restarted, and the empty write
    // is done.
    if (code == OperationCode::WriteChanges && participants == 0) {
        ui_.message(Text("IDS_NOTHING_TO_WRITE"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Information,
                    MessageButtons::Ok);
        lastOutcome_.emplace().code = code;
        frontEnd_.TaskEnded(*lastOutcome_);
        return true;
    }
    ui_.waitCursor(true);
    link_.progressTotal = participants;
    link_.progressDone = 0;
    if (device_.StartTask(code, branch)) lastOutcome_ = frontEnd_.RunWaitDialog(code, device_);
    ui_.waitCursor(false);
    if (lastOutcome_) frontEnd_.TaskEnded(*lastOutcome_);
    return lastOutcome_.has_value();
}

bool CPlimoDoc::runSingleTask(OperationCode code, Parameter& parameter) {
    ui_.waitCursor(true);
    link_.progressTotal = 1;
    link_.progressDone = 0;
    lastOutcome_.reset();
    if (device_.StartTask(code, parameter)) lastOutcome_ = frontEnd_.RunWaitDialog(code, device_);
    ui_.waitCursor(false);
    // Unlike runTask, the views are updated here before TaskEnded, since no tree operation follows
    // to do it.
    if (!lastOutcome_) return false;
    UpdateAllViews();
    frontEnd_.TaskEnded(*lastOutcome_);
    return true;
}

bool CPlimoDoc::Compare(TreeScope scope, bool showReport) {
    DescBranch* branch = scopeBranch(scope);
    if (!branch) return false;
    // Clears the previous comparison first; runTask then feeds each difference through the link's
    // onDifference into compare_.
    compare_.Reset();
    if (!runTask(OperationCode::Compare, *branch)) return false;
    if (showReport) ui_.message(compare_.Report(), Text("IDS_STRING160"), MessageIcon::Information, MessageButtons::Ok);
    UpdateAllViews();
    return true;
}

bool CPlimoDoc::RunWriteDefaults(DescBranch& root) { return runTask(OperationCode::WriteDefaults, root); }

}  // namespace vantor
