#include "wxVellumApp.h"

wxIMPLEMENT_APP(CwxVellumApp);
