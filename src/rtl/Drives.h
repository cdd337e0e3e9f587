// Mounted file systems offered by the drive chooser.
#pragma once
