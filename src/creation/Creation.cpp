#include "creation/Creation.h"

#include "rtl/Convert.h"
#include "rtl/DeviceNames.h"
#include "rtl/Files.h"
#include "rtl/Path.h"

#include <cstdint>
#include <string>

namespace creation {

const char* const kMsgToTooSmall = "Please assign a \"To\" - value greater than 1!";
const char* const kMsgToNotAboveFrom = "\"To\" - value must be greater than \"From\" - value!";
const char* const kMsgBatchNameExists =
    "A directory with the specified name already exists, please restart in an empty directory!";
const char* const kMsgCouldNotCreate = "Could not create directory!";
const char* const kMsgDone = "Done!";
const char* const kMsgNewNameExists =
    "A directory with the specified name already exists, please choose another directory name!";
const char* const kMsgUnexpectedError = "Unexpected error!";

namespace {

// later - earlier on the wrapping tick counter, read as a signed 32-bit
// number (the two's complement reading spelt out).
std::int32_t tickDifference(std::uint32_t later, std::uint32_t earlier) {
    const std::uint32_t difference = later - earlier;
    if (difference <= 0x7FFFFFFFu)
        return static_cast<std::int32_t>(difference);
    return -static_cast<std::int32_t>(~difference) - 1;
}

// Whether the system reads name by itself, not relative to the current
// directory: it begins with a separator (on Windows either "\" or "/"), or on
// Windows with a drive letter and a colon. Joined under the base such a name
// would name a place other than the one its existence test looked at (on
// Linux base + "/" + "/x" is base/x, while the test looked at /x).
bool namesItsOwnPlace(const std::string& name) {
    if (name.empty())
        return false;
    if (name.front() == rtl::PathDelim || name.front() == '/')
        return true;
#ifdef _WIN32
    const char first = name.front();
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (letter && name.size() >= 2 && name[1] == ':')
        return true;
#endif
    return false;
}

void clearRange(Operations& ops) {
    ops.setEdit2Text(std::string());
    ops.setEdit3Text(std::string());
}

// The bar after number i, then the short pause that keeps the windows live.
void advance(Operations& ops, std::int64_t i, std::int64_t from, std::int64_t to) {
    ops.setProgressPosition(ProgressValue(i, from, to));
    Delay(ops, 8);
}

} // namespace

// One attempt, with the separator put in only where the base does not end in
// one. A second attempt without the separator, after the first failed (a
// file of that name in the base, a missing parent, access denied), would run
// the base's last component and the name together: base Work and name Dir7
// would make WorkDir7 beside Work, in a place the user did not choose and the
// list does not show, and report success. A root, the one base that needs no
// separator added, is joined right the first time.
bool CreateDirUnder(const std::string& baseDir, const std::string& name) {
    // Without a base directory there is no place to put the directory.
    if (baseDir.empty())
        return false;
    // The system would not read such a name under the base (see
    // namesItsOwnPlace), while the caller tested its existence as typed.
    if (namesItsOwnPlace(name))
        return false;
    // On Windows "NUL", "con.txt" and the like name a device, not a
    // directory: creating one makes nothing, and Wine even answers success.
    if (rtl::namesDevice(name))
        return false;
    // A root already ends in the separator; any other base gets one. The
    // name is joined as it is, so one that climbs with ".." ends up where it
    // points, as its existence test saw it. The base's last character
    // decides, not its last byte ("C:\データ表" ends in 表, 95 5C).
    if (rtl::endsWithPathDelim(baseDir))
        return rtl::CreateDir(baseDir + name);
    return rtl::CreateDir(baseDir + rtl::PathDelim + name);
}

void Delay(Operations& ops, std::int32_t ms) {
    const std::uint32_t start = ops.tickCount();
    do {
        ops.processMessages();
    } while (tickDifference(ops.tickCount(), start) < ms);
}

Range readRange(Operations& ops) {
    const std::string fromText = ops.edit2Text();
    const std::int32_t from = fromText.empty() ? 1 : rtl::StrToInt(fromText);
    const std::string toText = ops.edit3Text();
    const std::int32_t to = toText.empty() ? 0 : rtl::StrToInt(toText);
    return {from, to};
}

void ProcessIt(Operations& ops) {
    const auto [from, to] = readRange(ops);

    if (to < 2) {
        ops.showMessage(kMsgToTooSmall);
        clearRange(ops);
        return;
    }
    if (to <= from) {
        ops.showMessage(kMsgToNotAboveFrom);
        clearRange(ops);
        return;
    }

    // The bar shows 0 here because every run leaves it there.
    ops.showProgress();
    Delay(ops, 1000);

    // Read after the opening pause, so that changes made during it count.
    const std::string baseDir = ops.directory();
    const std::string baseName = ops.edit1Text();
    ops.setProgressMin(0);
    ops.setProgressMax(100);

    // 64-bit counter: a range ending at the largest 32-bit number must end.
    for (std::int64_t i = from; i <= to; ++i) {
        const std::string name = baseName + rtl::IntToStr(static_cast<std::int32_t>(i));
        // The bare name: the current directory is the base directory, unless
        // the user opened another one during a pause.
        if (rtl::DirectoryExists(name)) {
            ops.beep();
            ops.showMessage(kMsgBatchNameExists);
            ops.setProgressPosition(0);
            ops.closeProgress();
            ops.updateDirectoryList();
            clearRange(ops);
            Delay(ops, 8);
            return;
        }
        if (!CreateDirUnder(baseDir, name)) {
            ops.showMessage(kMsgCouldNotCreate);
            advance(ops, i, from, to);
            break;
        }
        advance(ops, i, from, to);
    }

    ops.updateDirectoryList();
    ops.showMessage(kMsgDone);
    ops.setProgressPosition(0);
    ops.closeProgress();
}

void BaseDirClick(Operations& ops) {
    if (ops.showNewDirDialog() != mrOk)
        return;
    try {
        const std::string name = ops.newDirName();
        if (rtl::DirectoryExists(name)) {
            ops.beep();
            ops.showMessage(kMsgNewNameExists);
            return; // no refresh: nothing changed
        }
        if (!CreateDirUnder(ops.directory(), name))
            ops.showMessage(kMsgCouldNotCreate);
    } catch (...) {
        // Whatever went wrong while testing, creating or reporting goes no
        // further than this box.
        ops.showMessage(kMsgUnexpectedError);
    }
    ops.updateDirectoryList();
}

} // namespace creation
