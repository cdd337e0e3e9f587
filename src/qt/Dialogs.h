// The program's modal boxes (forms/Dialogs.h), drawn with Qt Widgets in
// Dialogs.cpp; the Qt front end needs nothing beside what both front ends
// declare.
#pragma once

#include "forms/Dialogs.h"
