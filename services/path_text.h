#pragma once

#include <QString>

#include <string>
#include <string_view>

// Where a path crosses between the window's texts and the file system, whose names are
// bytes: in the locale's encoding, as QFile names files, so that any name the file
// system holds survives the trip both ways.

// The bytes of path as the file system takes them.
std::string to_path_bytes(const QString& path);
// The text of a path's bytes, fit to show.
QString from_path_bytes(std::string_view bytes);
