//------------------------------------------------------------------------------
//  xmltext.cc
//------------------------------------------------------------------------------
#include "foundation/io/xmltext.h"

#include <cstring>
#include <tinyxml.h>
#include "foundation/memory/memory.h"

namespace IO
{

//------------------------------------------------------------------------------
bool
ParseXmlText(TiXmlDocument& doc, const char* text, size_t len)
{
    char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, len + XmlTextPadding);
    memcpy(buf, text, len);
    memset(buf + len, 0, XmlTextPadding);
    doc.Parse(buf, 0, TIXML_DEFAULT_ENCODING);
    Memory::Free(Memory::ScratchHeap, buf);
    return !doc.Error();
}

} // namespace IO
