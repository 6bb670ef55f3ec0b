#include "ui/main_form/main_form.h"

// filled by the source fields
void main_form::cfo_click() {}

void main_form::cf_click() {}
