// The names Windows reads as a device: the rule on UTF-16 names on every
// platform, and the 8-bit names the program passes on the one it is for.
#include "rtl/DeviceNames.h"

#include "NamedCase.h"
#include "Platform.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::CaseName;
using testing_support::kWindows;
using testing_support::NamedCase;

struct Device : NamedCase {
    std::u16string path;
    bool device;
};

class WindowsDeviceNames : public testing::TestWithParam<Device> {};

TEST_P(WindowsDeviceNames, AreReadFromTheLastComponent) {
    EXPECT_EQ(rtl::isWindowsDeviceName(GetParam().path), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceNames, WindowsDeviceNames,
    testing::Values(
        Device{"nul", u"NUL", true}, Device{"nul_lower", u"nul", true}, Device{"con", u"CON", true},
        Device{"prn", u"Prn", true}, Device{"aux", u"aUX", true}, Device{"com1", u"COM1", true},
        Device{"com9", u"com9", true}, Device{"lpt1", u"LPT1", true}, Device{"lpt9", u"Lpt9", true},
        Device{"com_superscript_one", u"COM\u00B9", true},
        Device{"lpt_superscript_three", u"lpt\u00B3", true},
        // An extension, one or more, does not matter.
        Device{"with_extension", u"nul.txt", true}, Device{"two_extensions", u"Com1.tar.gz", true},
        Device{"empty_extension_and_more", u"CON..x", true},
        // Windows drops trailing dots and spaces, and reads a colon at the
        // end (or before the extension) as the device's own.
        Device{"trailing_dot", u"NUL.", true}, Device{"trailing_space", u"aux ", true},
        Device{"trailing_dots_and_spaces", u"prn . .", true},
        Device{"trailing_colon", u"NUL:", true},
        Device{"colon_before_extension", u"nul:.txt", true},
        Device{"space_before_extension", u"NUL .txt", true},
        // The last component of a path.
        Device{"last_component", u"A\\B\\NUL", true}, Device{"after_slash", u"A/con.log", true},
        Device{"trailing_separator", u"A\\NUL\\", true}, Device{"after_a_colon", u"x:LPT2", true},
        Device{"inside_the_path", u"NUL\\A", false},
        // Not device names.
        Device{"empty", u"", false}, Device{"longer", u"NULL", false},
        Device{"prefixed", u"xNUL", false}, Device{"space_first", u" NUL", false},
        Device{"com0", u"COM0", false}, Device{"lpt0", u"LPT0", false},
        Device{"com10", u"COM10", false}, Device{"com_letter", u"COMA", false},
        Device{"bare_com", u"COM", false}, Device{"superscript_four", u"COM\u2074", false},
        Device{"name_then_device_extension", u"file.nul", false},
        Device{"underscore", u"nul_x", false}, Device{"dir_named_after", u"NUL7", false},
        // The console's names, which CreateFile alone reads as the console's
        // input and screen buffers when they are the whole file name, are not
        // among the names Windows reserves for files and directories.
        Device{"console_input", u"CONIN$", false}, Device{"console_output", u"conout$", false},
        Device{"console_input_in_a_path", u"C:\\Work\\CONIN$", false}),
    CaseName());

struct Ansi : NamedCase {
    std::string name;
    bool device; // on Windows
};

class NamesDevice : public testing::TestWithParam<Ansi> {};

TEST_P(NamesDevice, OnWindowsOnly) {
    EXPECT_EQ(rtl::namesDevice(GetParam().name), kWindows && GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(DeviceNames, NamesDevice,
                         testing::Values(Ansi{"nul", "NUL", true},
                                         Ansi{"extension", "nul.txt", true},
                                         Ansi{"nested", "A\\Con", true},
                                         Ansi{"forward_slash", "A/com3.x", true},
                                         Ansi{"ordinary", "Dir7", false}, Ansi{"empty", "", false},
                                         Ansi{"longer", "NULL", false}),
                         CaseName());

} // namespace
