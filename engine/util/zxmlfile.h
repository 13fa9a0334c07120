#pragma once
//------------------------------------------------------------------------------
/**
    @file zxmlfile.h

    The file access under the XML stream and the workbook reader, kept
    behind these three calls so that it can be pointed at the engine file
    server. Until then paths are plain file names.
*/
#include <string>

class zString;

namespace zXmlFile
{
/// true when the file exists
bool Exists(const zString& path);
/// read the whole file into contents; false when it cannot be read
bool ReadAll(const zString& path, std::string& contents);
/// create the missing directories of the path, then replace the file with
/// the data; false when it cannot be written
bool WriteAll(const zString& path, const std::string& data);
}
