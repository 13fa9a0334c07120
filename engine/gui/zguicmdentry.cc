//------------------------------------------------------------------------------
//  zguicmdentry.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicmdentry.h"

#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/zscriptserver.h"
#include "engine/util/zeditline.h"
#include "foundation/core/debug.h"

zImplementClass("zguicmdentry", zGuiCmdEntry, "zguitextview", nullptr)

namespace
{
// input server key codes
const int KeyBackspace = 4;
const int KeyTab = 5;
const int KeyReturn = 6;
const int KeyCtrl = 8;
const int KeyEnd = 16;
const int KeyHome = 17;
const int KeyLeft = 18;
const int KeyUp = 19;
const int KeyRight = 20;
const int KeyDown = 21;
const int KeyInsert = 26;
const int KeyDelete = 27;

const int LineBufferSize = 1024;

/// bytes of the line editor's ANSI text as UTF-8
zString
Utf8(const char* ansi, int len)
{
    zString s;
    if (len > 0)
    {
        s.Set(ansi, len);
        s.ANSItoUTF8();
    }
    return s;
}
} // namespace

//------------------------------------------------------------------------------
zGuiCmdEntry::zGuiCmdEntry() :
    refScriptServer("/sys/servers/script"),
    lineEditor(new zEditLine(LineBufferSize)),
    ctrlDown(false),
    historyIndex(0),
    history(16, 16),
    tabComplete(new zTabComplete)
{
}

zGuiCmdEntry::~zGuiCmdEntry() = default;

//------------------------------------------------------------------------------
void
zGuiCmdEntry::OnShow()
{
    this->refCwd = zKernelServer::Instance()->GetCwd();
    this->UpdateTabCompletion();
    zGuiTextView::OnShow();
}

void
zGuiCmdEntry::OnFrame()
{
    this->ClearLines();
    this->FrameHook();
    if (this->active)
    {
        this->ShowPrompt();
    }
    this->UpdateSlider();
    zGuiTextView::OnFrame();
}

//------------------------------------------------------------------------------
zString
zGuiCmdEntry::Prompt()
{
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this->refCwd.get_unsafe());
    zString prompt = this->refScriptServer->Prompt();
    ks->PopCwd();
    return prompt;
}

void
zGuiCmdEntry::ShowPrompt()
{
    const char* text = this->lineEditor->GetContent();
    const int cursor = this->lineEditor->GetCursorPos();
    const int len = this->lineEditor->GetMaxValidCursorPos();
    zString line = this->Prompt();
    line.Append(Utf8(text, cursor));
    line.Append("|");
    line.Append(Utf8(text + cursor, len - cursor));
    this->AppendLine(line.Get());
}

//------------------------------------------------------------------------------
void
zGuiCmdEntry::OnChar(unsigned char chr)
{
    if (this->lineEditor->IsValidChar(chr))
    {
        this->lineEditor->InsertChar(chr);
        this->UpdateTabCompletion();
    }
    zGuiWidget::OnChar(chr);
}

bool
zGuiCmdEntry::OnKeyDown(int key)
{
    zEditLine* ed = this->lineEditor.get();
    switch (key)
    {
        case KeyBackspace:
            ed->Backspace();
            this->UpdateTabCompletion();
            return true;
        case KeyTab: this->DoTabCompletion(); return false;
        case KeyReturn:
            this->ExecuteLine();
            this->UpdateTabCompletion();
            return true;
        case KeyCtrl: this->ctrlDown = true; return false;
        case KeyEnd:
            ed->CursorEnd();
            this->UpdateTabCompletion();
            return true;
        case KeyHome:
            ed->CursorHome();
            this->UpdateTabCompletion();
            return true;
        case KeyLeft:
            if (this->ctrlDown)
            {
                ed->WordLeft();
            }
            else
            {
                ed->CursorLeft();
            }
            this->UpdateTabCompletion();
            return true;
        case KeyUp:
            this->HistoryPrev();
            this->UpdateTabCompletion();
            return true;
        case KeyRight:
            if (this->ctrlDown)
            {
                ed->WordRight();
            }
            else
            {
                ed->CursorRight();
            }
            this->UpdateTabCompletion();
            return true;
        case KeyDown:
            this->HistoryNext();
            this->UpdateTabCompletion();
            return true;
        case KeyInsert: ed->ToggleOverstrike(); return true;
        case KeyDelete:
            ed->Delete();
            this->UpdateTabCompletion();
            return true;
        default: return false;
    }
}

void
zGuiCmdEntry::OnKeyUp(int key)
{
    if (KeyCtrl == key)
    {
        this->ctrlDown = false;
    }
}

//------------------------------------------------------------------------------
/**
    The line runs with the entry's object current; the kernel's own current
    object is back afterwards. The line editor holds the ANSI code page,
    the script server and the console take UTF-8.
*/
void
zGuiCmdEntry::ExecuteLine()
{
    zScriptServer* script = this->refScriptServer.get();
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this->refCwd.get_unsafe());
    if (!this->refCwd.isvalid())
    {
        this->refCwd = ks->GetCwd();
    }

    const zString line = Utf8(this->lineEditor->GetContent(), this->lineEditor->GetMaxValidCursorPos());
    const char* lineText = line.IsValid() ? line.Get() : "";
    const zString prompt = script->Prompt();
    z_printf("%s%s\n", prompt.IsValid() ? prompt.Get() : "", lineText);

    const bool failOnError = script->GetFailOnError();
    script->SetFailOnError(false);
    zString result;
    script->Run(lineText, result);
    script->SetFailOnError(failOnError);
    if (!result.IsEmpty())
    {
        z_printf("%s\n", result.Get());
    }

    this->AddToHistory(lineText);
    this->lineEditor->Clear();

    if (ks->GetCwd() != this->refCwd.get_unsafe())
    {
        this->refCwd = ks->GetCwd();
        this->UpdateTabCompletion();
    }
    ks->PopCwd();
}

void
zGuiCmdEntry::AddToHistory(const char* line)
{
    if (line && line[0])
    {
        this->history.Append(zString(line));
        this->historyIndex = this->history.Size();
    }
}

void
zGuiCmdEntry::HistoryPrev()
{
    if (0 == this->history.Size())
    {
        return;
    }
    if (--this->historyIndex < 0)
    {
        this->historyIndex = 0;
    }
    this->lineEditor->SetContentUTF8(this->history[this->historyIndex]);
    this->lineEditor->CursorEnd();
}

void
zGuiCmdEntry::HistoryNext()
{
    if (0 == this->history.Size())
    {
        return;
    }
    if (++this->historyIndex > this->history.Size() - 1)
    {
        this->historyIndex = this->history.Size() - 1;
    }
    this->lineEditor->SetContentUTF8(this->history[this->historyIndex]);
    this->lineEditor->CursorEnd();
}

//------------------------------------------------------------------------------
void
zGuiCmdEntry::UpdateTabCompletion()
{
    const zString word = this->lineEditor->GetWordLeft();
    this->tabComplete->SetPrefix(word.ExtractFileName());
    zString dir;
    if (const char* sep = word.FindLastPathSeparator())
    {
        dir.Set(word.Get(), (int)(sep - word.Get()) + 1);
    }
    this->tabComplete->ClearCandidates();

    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this->refCwd.get_unsafe());
    zRoot* obj = dir.IsEmpty() ? ks->GetCwd() : ks->Lookup(dir.Get());
    if (obj)
    {
        for (zRoot* c = obj->GetHead(); c; c = c->GetSucc())
        {
            this->tabComplete->AddCandidate(zString(c->GetName()));
        }
    }
    ks->PopCwd();
}

void
zGuiCmdEntry::DoTabCompletion()
{
    const zString candidate = this->tabComplete->GetNextCandidate();
    if (!candidate.IsEmpty())
    {
        this->lineEditor->DeleteLeftUntil(" /");
        this->lineEditor->InsertString(candidate.Get());
    }
}
