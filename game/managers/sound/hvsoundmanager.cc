//------------------------------------------------------------------------------
//  hvsoundmanager.cc
//------------------------------------------------------------------------------
#include "game/managers/sound/hvsoundmanager.h"
#include <cmath>
#include <map>
#include "engine/audio3/zaudioserver3.h"
#include "engine/audio3/zxactsound3.h"
#include "framework/loader/userprofile.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"

FoundationImplementClass(Managers::HvSoundManager, Game::Manager);

namespace Managers
{
HvSoundManager* HvSoundManager::Singleton = 0;

namespace
{
//------------------------------------------------------------------------------
/// the engine's audio server; sounds are its sound resources
class EnginePort : public HvAudioPort
{
public:
    ~EnginePort() override
    {
        for (auto& s : this->sounds)
        {
            Drop(s.second);
        }
    }
    int NewSound(const zString& cue) override
    {
        if (!zAudioServer3::HasInstance())
        {
            return 0;
        }
        zSound3* s = zAudioServer3::Instance()->NewSound();
        if (!s)
        {
            return 0;
        }
        s->SetFilename(cue);
        this->sounds[++this->lastId] = s;
        return this->lastId;
    }
    void ReleaseSound(int id) override
    {
        auto it = this->sounds.find(id);
        if (it != this->sounds.end())
        {
            Drop(it->second);
            this->sounds.erase(it);
        }
    }
    void SetAmbient(int id) override
    {
        if (zSound3* s = this->Get(id))
        {
            s->SetAmbient(true);
        }
    }
    int GetLoopCount(int id) override
    {
        zSound3* s = this->Get(id);
        return s ? s->GetLoopCount() : 0;
    }
    float GetDuration(int id) override
    {
        zSound3* s = this->Get(id);
        return s ? s->GetDuration() : 0.0f;
    }
    void Start(int id) override
    {
        if (zSound3* s = this->Get(id))
        {
            zAudioServer3::Instance()->StartSound(s);
        }
    }
    void Stop(int id) override
    {
        if (zSound3* s = this->Get(id))
        {
            zAudioServer3::Instance()->StopSound(s);
        }
    }
    void StopImmediate(int id) override
    {
        zSound3* s = this->Get(id);
        if (zXACTSound3* x = dynamic_cast<zXACTSound3*>(s))
        {
            x->StopImmediate();
        }
        else if (s)
        {
            zAudioServer3::Instance()->StopSound(s);
        }
    }
    void Pause(int id, bool pause) override
    {
        zSound3* s = this->Get(id);
        if (!s)
        {
            return;
        }
        if (pause)
        {
            zAudioServer3::Instance()->PauseSound(s);
        }
        else if (s->IsPaused())
        {
            zAudioServer3::Instance()->StartSound(s);
        }
    }
    float GetVolume(int id) override
    {
        zSound3* s = this->Get(id);
        return s ? s->GetVolume() : 0.0f;
    }
    void SetVolume(int id, float volume) override
    {
        if (zSound3* s = this->Get(id))
        {
            s->SetVolume(volume);
        }
    }
    bool IsAlive(int id) override
    {
        zSound3* s = this->Get(id);
        if (!s)
        {
            return false;
        }
        if (s->IsPlaying() || s->IsPaused())
        {
            return true;
        }
        zXACTSound3* x = dynamic_cast<zXACTSound3*>(s);
        return x && (x->IsPreparing() || x->IsPrepared());
    }
    void SetCategoryVolume(int category, float volume) override
    {
        if (zAudioServer3::HasInstance())
        {
            zAudioServer3::Instance()->SetMasterVolume(1 == category ? zAudioServer3::Music : zAudioServer3::Effect,
                                                       volume);
        }
    }
    float GetCategoryVolume(int category) override
    {
        if (!zAudioServer3::HasInstance())
        {
            return 1.0f;
        }
        return zAudioServer3::Instance()->GetMasterVolume(1 == category ? zAudioServer3::Music : zAudioServer3::Effect);
    }

private:
    zSound3* Get(int id)
    {
        auto it = this->sounds.find(id);
        return (it == this->sounds.end() || !zAudioServer3::HasInstance()) ? 0 : it->second;
    }
    static void Drop(zSound3* s)
    {
        s->Unload();
        s->Release();
    }

    std::map<int, zSound3*> sounds;
    int lastId = 0;
};

bool
GamePaused()
{
    return HvAppServices::HasInstance() && HvAppServices::Instance()->IsGamePaused();
}
} // namespace

//------------------------------------------------------------------------------
HvSoundManager::HvSoundManager() :
    hasCategories(false),
    port(0),
    ownPort(0),
    testPort(0),
    effectExample(0),
    musicExample(0),
    jingle(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->fadeIn.target = 1.0f;
}

HvSoundManager::~HvSoundManager()
{
    z_assert(Singleton);
    if (this->IsActive())
    {
        this->OnDeactivate();
    }
    delete this->ownPort;
    Singleton = 0;
}

HvSoundManager*
HvSoundManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
HvSoundManager::SetAudioPort(HvAudioPort* p)
{
    this->testPort = p;
}

//------------------------------------------------------------------------------
int
HvSoundManager::CategoryOfName(const zString& name)
{
    if (name == "Effect" || name == "GuiEffect")
    {
        return EffectCategory;
    }
    if (name == "Music" || name == "Ambient" || name == "Atmo" || name == "GuiAtmo")
    {
        return MusicCategory;
    }
    return InvalidCategory;
}

zString
HvSoundManager::NameOfCategory(int category)
{
    if (EffectCategory == category)
    {
        return "Effect";
    }
    return MusicCategory == category ? "Music" : "Invalid Subsystem Category given!";
}

//------------------------------------------------------------------------------
void
HvSoundManager::SetupAcceptedMessages()
{
    this->RegisterMessage(Message::PlaySound::Id);
    this->RegisterMessage(Message::StopSound::Id);
    Game::Manager::SetupAcceptedMessages();
}

/// scripts may send any category name: an unknown one is refused, not fatal
void
HvSoundManager::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::StopSound::Id))
    {
        this->StopSoundInAnyCategory(static_cast<Message::StopSound*>(msg)->name);
    }
    else if (msg->CheckId(Message::PlaySound::Id))
    {
        Message::PlaySound* play = static_cast<Message::PlaySound*>(msg);
        const int category = CategoryOfName(play->category);
        if (InvalidCategory == category)
        {
            z_printf("HvSoundManager: sound '%s' refused: unknown category '%s'\n", Core::QuotedText(play->name.Get()).Get(),
                     Core::QuotedText(play->category.Get()).Get());
            return;
        }
        this->PlaySound(category, play->name);
    }
    else
    {
        Game::Manager::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
void
HvSoundManager::OnActivate()
{
    Game::Manager::OnActivate();
    if (this->testPort)
    {
        this->port = this->testPort;
    }
    else
    {
        if (!this->ownPort)
        {
            this->ownPort = new EnginePort;
        }
        this->port = this->ownPort;
    }
    for (Category& c : this->categories)
    {
        c = Category();
    }
    this->hasCategories = true;
    this->effectExample = 0;
    this->musicExample = 0;
    this->ReadVolumesFromProfile();
}

void
HvSoundManager::OnDeactivate()
{
    if (this->port)
    {
        for (Category& c : this->categories)
        {
            for (int i = 0; i < c.sounds.Size(); i++)
            {
                this->port->StopImmediate(c.sounds[i].id);
                this->port->ReleaseSound(c.sounds[i].id);
            }
            c.sounds.Clear();
        }
        for (int i = 0; i < this->unlisted.Size(); i++)
        {
            this->port->StopImmediate(this->unlisted[i].id);
            this->port->ReleaseSound(this->unlisted[i].id);
        }
        this->unlisted.Clear();
        for (int* example : { &this->effectExample, &this->musicExample })
        {
            if (*example)
            {
                this->port->StopImmediate(*example);
            }
            this->ReleaseId(*example);
        }
    }
    this->jingle = 0;
    this->fadeOut = Fade();
    this->fadeIn = Fade();
    this->fadeIn.target = 1.0f;
    this->hasCategories = false;
    this->port = 0;
    Game::Manager::OnDeactivate();
}

void
HvSoundManager::ReleaseId(int& id)
{
    if (id && this->port)
    {
        this->port->ReleaseSound(id);
    }
    id = 0;
}

bool
HvSoundManager::IsListed(int id) const
{
    for (const Category& c : this->categories)
    {
        for (int i = 0; i < c.sounds.Size(); i++)
        {
            if (c.sounds[i].id == id)
            {
                return true;
            }
        }
    }
    return false;
}

void
HvSoundManager::Forget(Util::Array<Sound>& list)
{
    for (int i = list.Size() - 1; i >= 0; i--)
    {
        Sound& s = list[i];
        const bool alive = this->port->IsAlive(s.id);
        if (alive)
        {
            s.seenAlive = true;
        }
        else if (s.seenAlive || ++s.framesUnseen > FramesToStart)
        {
            if (s.id == this->jingle)
            {
                this->jingle = 0;
            }
            this->port->ReleaseSound(s.id);
            list.EraseIndex(i);
        }
    }
}

void
HvSoundManager::OnFrame()
{
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    if (GamePaused())
    {
        return;
    }
    Game::Manager::OnFrame();
    for (Category& c : this->categories)
    {
        this->Forget(c.sounds);
    }
    this->Forget(this->unlisted);
    if (this->fadeOut.running)
    {
        if (!this->IsListed(this->fadeOut.id))
        {
            this->fadeOut = Fade();
        }
        else
        {
            const float v = this->port->GetVolume(this->fadeOut.id) - FadeStep;
            if (this->fadeOut.target < v)
            {
                this->port->SetVolume(this->fadeOut.id, v);
            }
            else
            {
                if (0.0f == this->fadeOut.target)
                {
                    this->StopSoundInAnyCategory(this->fadeOut.name);
                }
                this->fadeOut = Fade();
            }
        }
    }
    if (this->fadeIn.running)
    {
        const float v = this->IsListed(this->fadeIn.id) ? this->port->GetVolume(this->fadeIn.id) + FadeStep : 2.0f;
        if (this->fadeIn.target > v)
        {
            this->port->SetVolume(this->fadeIn.id, v);
        }
        else
        {
            this->fadeIn = Fade();
            this->fadeIn.target = 1.0f;
        }
    }
}

//------------------------------------------------------------------------------
int
HvSoundManager::IndexOf(int category, const zString& name) const
{
    if (!this->hasCategories)
    {
        return -1;
    }
    const Util::Array<Sound>& list = this->categories[Map(category)].sounds;
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i].name == name)
        {
            return i;
        }
    }
    return -1;
}

bool
HvSoundManager::IsPlaying(int category, const zString& name) const
{
    return this->IndexOf(category, name) >= 0;
}

int
HvSoundManager::FindSound(int category, const zString& name) const
{
    const int i = this->IndexOf(category, name);
    return i < 0 ? 0 : this->categories[Map(category)].sounds[i].id;
}

/// without an audio server nothing plays
void
HvSoundManager::PlaySound(int category, const zString& name)
{
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    const int c = Map(category);
    if (name == "dummy" || !this->categories[c].active || this->IsPlaying(c, name))
    {
        return;
    }
    const int id = this->port->NewSound(name);
    if (0 == id)
    {
        z_printf("HvSoundManager: no sound for cue '%s'\n", Core::QuotedText(name.Get()).Get());
        return;
    }
    this->port->SetAmbient(id);
    Sound s;
    s.id = id;
    s.name = name;
    if (255 == this->port->GetLoopCount(id) || MusicCategory == c)
    {
        this->categories[c].sounds.Append(s);
    }
    else
    {
        this->unlisted.Append(s);
        if (name == "jingle_game_won" || name == "jingle_game_lost")
        {
            this->jingle = id;
        }
    }
    this->port->Start(id);
}

void
HvSoundManager::StopSound(int category, const zString& name)
{
    const int i = this->IndexOf(category, name);
    if (i < 0 || !this->port)
    {
        return;
    }
    Util::Array<Sound>& list = this->categories[Map(category)].sounds;
    const int id = list[i].id;
    list.EraseIndex(i);
    this->port->Stop(id);
    this->port->ReleaseSound(id);
}

void
HvSoundManager::StopSoundInAnyCategory(const zString& name)
{
    if (this->IsPlaying(EffectCategory, name))
    {
        this->StopSound(EffectCategory, name);
    }
    else if (this->IsPlaying(MusicCategory, name))
    {
        this->StopSound(MusicCategory, name);
    }
}

void
HvSoundManager::PauseSound(int category, const zString& name, bool pause)
{
    const int id = this->FindSound(category, name);
    if (id)
    {
        this->port->Pause(id, pause);
    }
    else if (!pause)
    {
        this->PlaySound(category, name);
    }
}

void
HvSoundManager::PauseAllSounds(bool pause)
{
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    for (const Category& c : this->categories)
    {
        for (int i = 0; i < c.sounds.Size(); i++)
        {
            this->port->Pause(c.sounds[i].id, pause);
        }
    }
}

void
HvSoundManager::PauseEffects(bool pause)
{
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    const Util::Array<Sound>& list = this->categories[EffectCategory].sounds;
    for (int i = 0; i < list.Size(); i++)
    {
        this->port->Pause(list[i].id, pause);
    }
}

void
HvSoundManager::StopAllEffects()
{
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    Util::Array<Sound>& list = this->categories[EffectCategory].sounds;
    for (int i = 0; i < list.Size(); i++)
    {
        this->port->StopImmediate(list[i].id);
        this->port->ReleaseSound(list[i].id);
    }
    list.Clear();
}

void
HvSoundManager::StopAllSounds()
{
    this->StopAllEffects();
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    Util::Array<Sound>& list = this->categories[MusicCategory].sounds;
    for (int i = 0; i < list.Size(); i++)
    {
        this->port->StopImmediate(list[i].id);
        this->port->ReleaseSound(list[i].id);
    }
    list.Clear();
}

void
HvSoundManager::SetSoundVolume(int category, const zString& name, float volume)
{
    const int id = this->FindSound(category, name);
    if (id)
    {
        this->port->SetVolume(id, volume);
    }
}

//------------------------------------------------------------------------------
void
HvSoundManager::ActivateSubsystemWithVolume(int category, float volume)
{
    if (!std::isfinite(volume))
    {
        z_printf("HvSoundManager: a volume that is no number is refused\n");
        return;
    }
    const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    const int c = Map(category);
    this->categories[c].volume = v;
    this->categories[c].active = v > 0.0f;
    this->SetMasterVolume(c, v);
}

void
HvSoundManager::SetVolume(int category, float volume)
{
    if (!std::isfinite(volume))
    {
        z_printf("HvSoundManager: a volume that is no number is refused\n");
        return;
    }
    const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    const int c = Map(category);
    this->categories[c].volume = v;
    this->SetMasterVolume(c, v);
    if (!this->port || !this->hasCategories)
    {
        return;
    }
    if (MusicCategory == c)
    {
        if (!this->categories[c].sounds.IsEmpty() || this->musicExample)
        {
            return;
        }
        this->musicExample = this->port->NewSound("guiMusic");
        if (this->musicExample)
        {
            this->port->SetAmbient(this->musicExample);
            this->port->Start(this->musicExample);
        }
        return;
    }
    if (!this->categories[c].sounds.IsEmpty())
    {
        return;
    }
    if (this->effectExample)
    {
        this->port->StopImmediate(this->effectExample);
        this->port->Start(this->effectExample);
        return;
    }
    this->effectExample = this->port->NewSound("abortAction");
    if (this->effectExample)
    {
        this->port->SetAmbient(this->effectExample);
        this->port->Start(this->effectExample);
    }
}

void
HvSoundManager::SetMasterVolume(int category, float volume)
{
    if (this->port)
    {
        this->port->SetCategoryVolume(1 == category ? 1 : 0, volume);
    }
}

float
HvSoundManager::GetMasterVolume(int category) const
{
    return this->port ? this->port->GetCategoryVolume(1 == category ? 1 : 0) : 1.0f;
}

float
HvSoundManager::GetVolume(int category) const
{
    const Category& c = this->categories[Map(category)];
    return c.active ? c.volume : 0.0f;
}

float HvSoundManager::GetStoredVolume(int category) const { return this->categories[Map(category)].volume; }
bool HvSoundManager::IsCategoryActive(int category) const { return this->categories[Map(category)].active; }

bool
HvSoundManager::HasActiveSounds(int category) const
{
    return !this->categories[Map(category)].sounds.IsEmpty();
}

void
HvSoundManager::StopExamples()
{
    if (this->musicExample && this->port)
    {
        this->port->StopImmediate(this->musicExample);
    }
    this->ReleaseId(this->musicExample);
    this->ReleaseId(this->effectExample);
}

void
HvSoundManager::StopJingle()
{
    if (this->jingle && this->port)
    {
        this->port->StopImmediate(this->jingle);
    }
    this->jingle = 0;
}

//------------------------------------------------------------------------------
void
HvSoundManager::FadeSound(int category, const zString& name, bool fadeOut, float target)
{
    const int c = Map(category);
    if (!this->port || !this->hasCategories || !this->categories[c].active)
    {
        return;
    }
    const int id = this->FindSound(c, name);
    if (id)
    {
        Fade& fade = fadeOut ? this->fadeOut : this->fadeIn;
        if (!fade.running)
        {
            fade.running = true;
            fade.id = id;
            fade.name = name;
            fade.target = target;
        }
        return;
    }
    if (!fadeOut)
    {
        this->PlaySound(c, name);
        if (this->FindSound(c, name))
        {
            this->SetSoundVolume(c, name, 0.0f);
            this->FadeSound(c, name, false, target);
        }
    }
}

float
HvSoundManager::GetCueDuration(const zString& name)
{
    if (!this->port)
    {
        return 0.0f;
    }
    const int id = this->port->NewSound(name);
    if (!id)
    {
        return 0.0f;
    }
    const float d = this->port->GetDuration(id);
    this->port->ReleaseSound(id);
    return d;
}

/// without a current profile the volumes stay as they are
void
HvSoundManager::ReadVolumesFromProfile()
{
    Loader::UserProfile* profile = Loader::UserProfile::GetCurrent();
    if (0 == profile || !profile->IsOpen())
    {
        return;
    }
    if (profile->HasAttr("MusicVolume"))
    {
        this->ActivateSubsystemWithVolume(MusicCategory, profile->GetStream().GetFloat("MusicVolume"));
    }
    if (profile->HasAttr("EffectVolume"))
    {
        this->ActivateSubsystemWithVolume(EffectCategory, profile->GetStream().GetFloat("EffectVolume"));
    }
}
} // namespace Managers
