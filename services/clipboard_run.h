#pragma once

#include "core/email_batch.h"

class clipboard;

// The addresses of the clipboard's plain text, if it holds any, in the order of their "@";
// none for a clipboard without plain text. The clipboard is left unchanged.
email_batch clipboard_addresses(const clipboard& clip);
