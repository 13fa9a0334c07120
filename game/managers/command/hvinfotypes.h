#pragma once
//------------------------------------------------------------------------------
/**
    The info of a unit, unit type, building or terrain tile as the command
    manager composes it for the info window and the extra info window.

    @class HvInfoEntry   one row: key, localised label, and a number or a text
    @class HvInfoRecord  a title, an owner text and the rows; entry 0 is
                         always the "owner" row carrying the owner's number
    @class HvInfoPage    one tab of the extra info window

    Every text in them is UTF-8 (locale texts, names and player names are
    UTF-8 already); the windows show them as they are, converting nothing.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class HvInfoEntry
{
public:
    /// not localised ("owner", "type", "health", ...); the windows build the row icon from it
    zString key;
    /// localised; may be empty
    zString label;
    /// the value as text, used only while value is negative
    zString text;
    /// -1: the row shows text
    int value = -1;
};

class HvInfoRecord
{
public:
    /// appends a copy: key and label always, text only for a negative value, else the value
    void AddEntry(const HvInfoEntry& entry)
    {
        HvInfoEntry copy;
        copy.key = entry.key;
        copy.label = entry.label;
        if (entry.value < 0)
        {
            copy.text = entry.text;
        }
        else
        {
            copy.value = entry.value;
        }
        this->entries.Append(copy);
    }
    void SetTitle(const zString& t) { this->title = t; }
    zString GetTitle() const { return this->title; }
    void SetOwnerText(const zString& t) { this->ownerText = t; }
    zString GetOwnerText() const { return this->ownerText; }

    /// the rows in display order
    Util::Array<HvInfoEntry> entries;
    /// the name key of the described thing, not localised
    zString title;
    /// the owner as shown: a player's name, the neutral text, or empty
    zString ownerText;
};

class HvInfoPage
{
public:
    /// the page text; a page with an empty text gets no tab
    zString text;
    /// texture path of the page's picture
    zString icon;
    HvInfoRecord info;
    /// true: the page shows text; false: the rows of info
    bool isTextPage = false;
};
