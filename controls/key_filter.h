#pragma once

#include <Qt>

class QString;
class QWidget;

// The keys whose state changes what a key means to the program's key handlers: Shift, Ctrl and
// Alt. Meta and the keypad flag are left out, so that Ctrl+V with either still counts as Ctrl+V.
inline constexpr Qt::KeyboardModifiers k_state_keys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Set by the key-down of a filtered box and read by the key-press that follows
// it: true when the character of that key must not reach the box. One flag is
// shared by every filtered box of every window.
extern bool g_block_key;

// True when the key produces a character: printable keys, Enter, Backspace,
// Esc and Ctrl with a letter; not arrows, Home, End, Page Up/Down, Delete,
// Insert, function keys or modifiers alone.
bool key_produces_character(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// Makes box refuse every key that produces a character, except the one that
// Ctrl+C produces, so the box can be read and copied from but not typed into.
void install_key_filter(QWidget* box);
