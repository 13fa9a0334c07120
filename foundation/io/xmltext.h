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

    TinyXML checks each new attribute of an element against all its earlier
    ones, so its time grows with the square of an element's attributes. The
    same scan counts them, and a text with an element of more than
    MaxXmlElementAttributes, or more than MaxXmlAttributes in all, is
    refused unparsed too. The scan reads each byte a bounded number of
    times: its time is linear in the text's length.
*/
#include <cstddef>

class TiXmlDocument;

namespace IO
{
/// zero bytes behind the copy; more than the longest UTF-8 sequence
const size_t XmlTextPadding = 16;
/// deepest element nesting that is parsed; safe on the smallest thread stack
const int MaxXmlDepth = 256;
/// most attributes of one element that are parsed (the stock data holds
/// at most 11, a match file as many)
const int MaxXmlElementAttributes = 256;
/// most attributes of a whole text that are parsed (the stock data holds at
/// most 387 in one file, a match file one or two per element)
const int MaxXmlAttributes = 262144;
/// why a text nested deeper than MaxXmlDepth is refused
extern const char* const XmlTooDeepText;
/// why a text with an element of more than MaxXmlElementAttributes is refused
extern const char* const XmlTooManyElementAttributesText;
/// why a text of more than MaxXmlAttributes is refused
extern const char* const XmlTooManyAttributesText;

/// what the scan of a text meets, or the bounds it is held to
struct XmlTextCounts
{
    int depth;                  // deepest element nesting
    int elementAttributes;      // most attributes of one element
    int attributes;             // attributes in all
};
/// the bounds of every text handed to TinyXML
const XmlTextCounts XmlTextLimits = { MaxXmlDepth, MaxXmlElementAttributes, MaxXmlAttributes };

/// parse len bytes of text into the document; false when TinyXML records an
/// error or the text exceeds XmlTextLimits (the document then holds an
/// element error); error, when given, receives the reason of a failure
bool ParseXmlText(TiXmlDocument& doc, const char* text, size_t len, const char** error = 0);
/// how deep TinyXML would nest the elements of the text (elements whose
/// parse has begun), counted no further than limit + 1
int XmlTextDepth(const char* text, size_t len, int limit);
/// the scan's counts of the text; it stops where a count exceeds its limit
XmlTextCounts CountXmlText(const char* text, size_t len, const XmlTextCounts& limits);
/// the reason a text exceeding XmlTextLimits is refused, or 0 within them
const char* XmlTextRefusal(const XmlTextCounts& counts);
/// the error of ParseXmlText is one of the scan's refusals, not TinyXML's
bool IsXmlTextRefusal(const char* error);
} // namespace IO
