//------------------------------------------------------------------------------
//  timemanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/timemanager.h"
#include "engine/kernel/ztimeserver.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/writer.h"

FoundationImplementClass(Managers::TimeManager, Game::Manager)

namespace Managers
{
TimeManager* TimeManager::Singleton = 0;
const double TimeManager::MinFrameTime = 0.0001;
const double TimeManager::MaxFrameTime = 0.25;

TimeManager::TimeManager() :
    timeFactor(1.0),
    lastTime(0.0),
    timeSourceArray(0, 8)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

TimeManager::~TimeManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

TimeManager*
TimeManager::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
TimeManager::OnActivate()
{
    // Starts the measurement at the current time, so the first step does not include the time
    // before activation.
    this->lastTime = zTimeServer::Instance()->GetTime();
    Game::Manager::OnActivate();
}

void
TimeManager::OnDeactivate()
{
    // RemoveTimeSource shortens the array, so the first clock is removed until none is left; a
    // counting loop would skip clocks.
    while (this->timeSourceArray.Size() > 0)
    {
        this->RemoveTimeSource(this->timeSourceArray[0]);
    }
    Game::Manager::OnDeactivate();
}

//------------------------------------------------------------------------------
void
TimeManager::AttachTimeSource(Game::TimeSource* timeSource)
{
    z_assert(timeSource);
    z_assert(!this->timeSourceArray.Find(timeSource));
    timeSource->OnActivate();
    this->timeSourceArray.Append(timeSource);
}

void
TimeManager::RemoveTimeSource(Game::TimeSource* timeSource)
{
    z_assert(timeSource);
    IndexT index = this->timeSourceArray.FindIndex(timeSource);
    z_assert(-1 != index);
    // The clock is deactivated before it leaves the array, because erasing may release the last
    // reference to it.
    timeSource->OnDeactivate();
    this->timeSourceArray.EraseIndex(index);
}

Game::TimeSource*
TimeManager::GetTimeSourceByIndex(int index) const
{
    return this->timeSourceArray[index].get();
}

// Compares the class name from the clock's RTTI. OnLoad finds the clock for a saved row this way,
// so the id in a row must equal that name. An empty name asserts.
Game::TimeSource*
TimeManager::FindTimeSource(const zString& className) const
{
    z_assert(className.IsValid());
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        if (className == zString(this->timeSourceArray[i]->GetRtti()->GetName()))
        {
            return this->timeSourceArray[i].get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
TimeManager::ResetTimeSources()
{
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->Reset();
    }
}

void
TimeManager::PauseAllTimeSources()
{
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->Pause();
    }
}

void
TimeManager::ContinueAllTimeSources()
{
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->Continue();
    }
}

void
TimeManager::SetTimeFactor(double f)
{
    // A factor of 0 is refused; clocks are stopped with PauseAllTimeSources instead.
    z_assert(f > 0);
    this->timeFactor = f;
}

//------------------------------------------------------------------------------
void
TimeManager::UpdateTimeSources()
{
    zTimeServer* timeServer = zTimeServer::Instance();
    timeServer->Trigger();
    double curTime = timeServer->GetTime();
    // The factor is applied before the limits: at factor 2, an elapsed 0.1 s gives a step of 0.2
    // s, while 0.2 s would give 0.4 s and is cut to 0.25 s. A step of zero or less becomes 0.0001
    // s; a smaller positive one passes unchanged.
    double frameTime = this->timeFactor * (curTime - this->lastTime);
    if (frameTime <= 0.0)
    {
        frameTime = MinFrameTime;
    }
    else if (frameTime > MaxFrameTime)
    {
        frameTime = MaxFrameTime;
    }
    // Set to the measured time even when the step was cut, so the surplus of a stall is dropped
    // and not made up in later steps.
    this->lastTime = curTime;
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->UpdateTime(frameTime);
    }
}

//------------------------------------------------------------------------------
void
TimeManager::OnSave()
{
    // Saving needs an open game database; without one it is reported and nothing is written. The
    // clocks must still be attached, as OnDeactivate empties the array and no rows would result.
    Db2::DbServer* server = Db2::DbServer::HasInstance() ? Db2::DbServer::Instance() : 0;
    if ((0 == server) || !server->IsGameDatabaseOpen())
    {
        z_printf("Managers::TimeManager::OnSave(): no game database, the clocks are not saved\n");
        return;
    }
    Ptr<Db2::Writer> writer = Db2::DbFactory::Instance()->CreateWriter();
    writer->SetDatabase(server->GetGameDatabase());
    writer->SetTableName("TimeSources");
    writer->AddColumn(Db2::Column(Attr::TimeSourceId, Db2::Column::Primary));
    writer->AddColumn(Db2::Column(Attr::TimeSourceTime));
    writer->AddColumn(Db2::Column(Attr::TimeSourceFactor));
    if (!writer->Open())
    {
        z_printf("Managers::TimeManager::OnSave(): cannot open a writer on TimeSources, the clocks are not saved\n");
        return;
    }
    for (IndexT i = 0; i < this->timeSourceArray.Size(); i++)
    {
        // Each clock writes its own row through the shared writer, using the three columns
        // declared above.
        this->timeSourceArray[i]->OnSave(writer);
    }
    // The save counts as done only once Close succeeds, so its failure is reported too.
    if (!writer->Close())
    {
        z_printf("Managers::TimeManager::OnSave(): the clocks are not saved: %s\n", writer->GetError().Get());
    }
}

//------------------------------------------------------------------------------
void
TimeManager::OnLoad()
{
    Db2::DbServer* server = Db2::DbServer::HasInstance() ? Db2::DbServer::Instance() : 0;
    // The order matters: the table can be looked up only when the server exists and its game
    // database is open. A missing table is no error, and the clocks keep their present values.
    if ((0 == server) || !server->IsGameDatabaseOpen() || !server->GetGameDatabase()->HasTable("TimeSources"))
    {
        return;
    }
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(server->GetGameDatabase());
    reader->SetTableName("TimeSources");
    if (!reader->Open())
    {
        z_printf("Managers::TimeManager::OnLoad(): the clocks are not loaded: %s\n", reader->GetError().Get());
        return;
    }
    // All three columns are checked before any row is read, so a table lacking one changes no
    // clock.
    if (!reader->HasAttr(Attr::TimeSourceId) || !reader->HasAttr(Attr::TimeSourceTime) || !reader->HasAttr(Attr::TimeSourceFactor))
    {
        z_printf("Managers::TimeManager::OnLoad(): TimeSources lacks a column, the clocks are not loaded\n");
        reader->Close();
        return;
    }
    for (int row = 0; row < reader->GetNumRows(); row++)
    {
        reader->SetToRow(row);
        // FindTimeSource asserts on an empty name, so an empty id is sorted out first. A row whose
        // clock is not attached is skipped, and a clock without a row keeps its values.
        Game::TimeSource* timeSource = reader->GetString(Attr::TimeSourceId).IsValid() ? this->FindTimeSource(reader->GetString(Attr::TimeSourceId)) : 0;
        if (0 != timeSource)
        {
            timeSource->OnLoad(reader);
            // Steps the loaded clock once by the length of MinFrameTime, without waiting for
            // UpdateTimeSources. As lastTime is not set here, the time spent loading counts in the
            // next regular step, up to its limit of 0.25 s.
            timeSource->UpdateTime(0.0001f);
        }
    }
    reader->Close();
}

} // namespace Managers
