#pragma once

#include "app/AutoPlaySession.h"
#include "app/CampaignSession.h"
#include "app/LaunchOptions.h"
#include "engine/Application.h"
#include "engine/RefPtr.h"

namespace zol {

class ResourceManager;

// The game's launch and its answers to the platform's lifecycle. Launch fits the design resolution
// to the frame, sets the frame pacing, points the file lookup at the game's asset folders, loads the
// tables, opens the save store, readies the effects and the host's replies, loads what the first
// screen shows and runs it. Going to the background pauses the music and stores the progress.
// Without its data (no preLoad.json, one that lists no tables, no data.zol, a table missing or
// broken) the launch fails: the loaders log the file, and the launch one line saying it cannot start.
class AppDelegate : public engine::Application {
public:
    static constexpr double FRAME_INTERVAL = 1.0 / 60.0;
    // What the first screen shows, loaded before it.
    static constexpr const char* WELCOME_SKELETONS = "welcome";
    static constexpr const char* WELCOME_SHEETS = "start";

    // The tables go into `tables` (the process-wide manager unless a test brings its own).
    AppDelegate();
    explicit AppDelegate(ResourceManager& tables) : _tables(tables) {}

    bool launch() override;
    void frameResized() override;
    void enterBackground() override;
    void enterForeground() override;
    // A scripted battle ends with 0 on victory and 1 otherwise; a normal game with 0.
    int exitStatus() const override;
    // Stores whatever progress is not stored yet.
    void willEnd() override;

    // Before the launch: straight into a level, played by the autoplayer, recorded or replayed.
    void setLaunchOptions(const LaunchOptions& options) { _options = options; }
    AutoPlaySession* getSession() const { return _session.get(); }
    CampaignSession* getCampaign() const { return _campaign.get(); }

private:
    bool loadTables();
    bool startSession();

    ResourceManager& _tables;
    LaunchOptions _options;
    engine::RefPtr<AutoPlaySession> _session;
    engine::RefPtr<CampaignSession> _campaign;
};

}  // namespace zol
