// The system's announcement that the user changed the regional settings, delivered to the windows as
// QEvent::LocaleChange (the main window then reads the settings again).
#pragma once

// Call once, after the application object exists.
void instalaAvisoMudancaRegional();
