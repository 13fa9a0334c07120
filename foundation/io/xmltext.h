#pragma once
//------------------------------------------------------------------------------
/**
    @file xmltext.h

    The one way this program hands a text to TinyXML. The parser steps over
    a whole UTF-8 sequence at a time, so a text that ends inside one (its
    last byte a lead byte) would make it read past the terminating zero.
    The text is parsed from a copy followed by enough zero bytes that every
    such step lands on a zero.

    TinyXML parses nested elements recursively, on the stack of the thread
    that parses. Before it runs, the copy is scanned the way TinyXML reads
    it (comments, CDATA sections, declarations and their encoding, unknown
    nodes such as DOCTYPE, quoted values, entities, UTF-8 steps; an end tag
    outside every element closes nothing), and a text whose elements would
    nest deeper than MaxXmlDepth is refused unparsed.
*/
#include <cstddef>

class TiXmlDocument;

namespace IO
{
/// zero bytes behind the copy; more than the longest UTF-8 sequence
const size_t XmlTextPadding = 16;
/// deepest element nesting that is parsed; safe on the smallest thread stack
const int MaxXmlDepth = 256;
/// why a text nested deeper than MaxXmlDepth is refused
extern const char* const XmlTooDeepText;

/// parse len bytes of text into the document; false when TinyXML records an
/// error or the elements nest too deep (the document then holds an element
/// error); error, when given, receives the reason of a failure
bool ParseXmlText(TiXmlDocument& doc, const char* text, size_t len, const char** error = 0);
/// how deep TinyXML would nest the elements of the text (elements whose
/// parse has begun), counted no further than limit + 1
int XmlTextDepth(const char* text, size_t len, int limit);
} // namespace IO
