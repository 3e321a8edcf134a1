/*
 * Declares, for the command table and main, one entry function and one usage text per vantorctl
 * command. Each function takes the words after the command name and returns the process exit
 * status. Each usage array is declared here without a size and defined in its command's own file
 * with extern const, so that it gets external linkage. The order here does not matter: the help
 * listing follows the command table.
 */
#pragma once
// The entry point and the --help text of each vantorctl command (one file each).

#include "cli/command.h"

namespace vantor::cli {

// Each function returns the exit status that main passes on, after EndOnSignal::status may replace
// it.
int runText(const Arguments& args);
int runDescribe(const Arguments& args);
int runEncode(const Arguments& args);
int runDecode(const Arguments& args);
int runHash(const Arguments& args);
int runFrame(const Arguments& args);
int runRaw(const Arguments& args);
int runPorts(const Arguments& args);
int runIdentify(const Arguments& args);
int runCheck(const Arguments& args);
int runGet(const Arguments& args);
int runSet(const Arguments& args);
int runRead(const Arguments& args);
int runFind(const Arguments& args);
int runBackup(const Arguments& args);
int runAudit(const Arguments& args);
int runRestore(const Arguments& args);
int runScan(const Arguments& args);
int runInit(const Arguments& args);
int runApply(const Arguments& args);
int runDefaults(const Arguments& args);
int runSave(const Arguments& args);
int runLoad(const Arguments& args);
int runCompare(const Arguments& args);
int runShow(const Arguments& args);
int runDiff(const Arguments& args);
int runExport(const Arguments& args);
int runImport(const Arguments& args);
int runJob(const Arguments& args);
int runCalibrate(const Arguments& args);

// Arrays of unknown bound: their text and length come from the defining file, which must also
// define them as extern const char.
extern const char kTextUsage[];
extern const char kDescribeUsage[];
extern const char kEncodeUsage[];
extern const char kDecodeUsage[];
extern const char kHashUsage[];
extern const char kFrameUsage[];
extern const char kRawUsage[];
extern const char kPortsUsage[];
extern const char kIdentifyUsage[];
extern const char kCheckUsage[];
extern const char kGetUsage[];
extern const char kSetUsage[];
extern const char kReadUsage[];
extern const char kFindUsage[];
extern const char kBackupUsage[];
extern const char kAuditUsage[];
extern const char kRestoreUsage[];
extern const char kScanUsage[];
extern const char kInitUsage[];
extern const char kApplyUsage[];
extern const char kDefaultsUsage[];
extern const char kSaveUsage[];
extern const char kLoadUsage[];
extern const char kCompareUsage[];
extern const char kShowUsage[];
extern const char kDiffUsage[];
extern const char kExportUsage[];
extern const char kImportUsage[];
extern const char kJobUsage[];
extern const char kCalibrateUsage[];

}  // namespace vantor::cli
