// Resource ids of the program file, shared by the resource script and the
// code. The application icon comes first: it is the one the shell shows for
// the program file.
#pragma once

#define kApplicationIconId 1
#define kCaptionIconId 2
