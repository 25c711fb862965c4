// Compiled with the flags of a library below ui/: it must not compile, since only the top floor asks the user.
#include <QMessageBox>
