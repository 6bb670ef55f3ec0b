#include "ui/main_form/main_form.h"

// filled by the file run
void main_form::cex_click() {}
