#pragma once
//------------------------------------------------------------------------------
/**
    @file zxmlfile.h

    The file access under the XML stream and the workbook reader. While a
    kernel runs, names go through its file server: assigns are expanded,
    reading finds files in mounted package archives as every kernel file
    does, and writing creates the missing folders and replaces the file at the
    expanded path whole or not at all. Without a kernel (tools, tests of the
    stream alone) names are plain file paths.
*/
#include <string>
#include "foundation/io/wholefile.h"

class zString;

namespace zXmlFile
{
/// true when the file exists
bool Exists(const zString& path);
/// read the whole file into contents through the one whole-file read; false
/// when it cannot be read or is past the kind's bound (with a line)
bool ReadAll(const zString& path, std::string& contents, const IO::FileKind& kind = IO::FileKinds::XmlText);
/// create the missing folders of the path, then replace the file with the
/// whole data (through a temporary file beside it, so a failed write
/// leaves the old file as it was); false with the reason in why
bool WriteAll(const zString& path, const std::string& data, std::string* why = 0);
}
