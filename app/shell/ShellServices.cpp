#include "app/shell/ShellServices.h"
