#pragma once

#include "core/email_batch.h"

class QString;
class clipboard;

// The addresses of text, in the order of their "@".
email_batch text_addresses(const QString& text);

// The addresses of the clipboard's plain text, if it holds any, in the order of their "@";
// none for a clipboard without plain text. The clipboard is left unchanged.
email_batch clipboard_addresses(const clipboard& clip);
