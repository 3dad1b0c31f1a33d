// What the Qt the program is built with does by itself that the program does by hand on older
// ones, each decided here by Qt's version alone, so that every choice between the two ways names
// its version once. Each is 1 where Qt has it, else 0.
#pragma once

#include <QtGlobal>

// Announcements for assistive technology (QAccessibleAnnouncementEvent, Qt 6.8), which Qt's
// AT-SPI bridge sends as the object:announcement event that Orca 48 speaks and brailles.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define BMI_QT_ANNOUNCES 1
#else
#define BMI_QT_ANNOUNCES 0
#endif
