#pragma once
//------------------------------------------------------------------------------
/**
    @file xmltext.h

    The one way this program hands a text to TinyXML. The parser steps over
    a whole UTF-8 sequence at a time, so a text that ends inside one (its
    last byte a lead byte) would make it read past the terminating zero.
    The text is parsed from a copy followed by enough zero bytes that every
    such step lands on a zero.
*/
#include <cstddef>

class TiXmlDocument;

namespace IO
{
/// zero bytes behind the copy; more than the longest UTF-8 sequence
const size_t XmlTextPadding = 16;

/// parse len bytes of text into the document; false when TinyXML records an error
bool ParseXmlText(TiXmlDocument& doc, const char* text, size_t len);
} // namespace IO
