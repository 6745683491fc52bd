#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/HostBridge.h"

namespace zolhost {

// Whatever asks the player whether to leave. `answer` may be called at once or later, from any
// thread, exactly once per ask.
class QuitAnswerSource {
public:
    using Answer = std::function<void(bool quit)>;
    virtual ~QuitAnswerSource() = default;
    virtual void ask(Answer answer) = 0;
};

// An SDL message box over the window, answered before ask returns (the phone's dialog holds the
// game the same way). "Stay" when no box can be shown: no SDL video, or an off-screen driver.
std::unique_ptr<QuitAnswerSource> messageBoxAnswers();
// The same answer every time: headless runs have no one to ask.
std::unique_ptr<QuitAnswerSource> fixedAnswers(bool quit);

// The desktop's side of the host bridge. The game's "quitGame" "()V" request opens the
// confirmation and its answer comes back as the phone's reply does: on the game's quit channel,
// "1" (leave) or "0" (stay), through the bridge, so the game handles it on the main thread at the next frame.
// A request while the confirmation is still open is taken but asks nothing more. Every other
// method is missing.
class QuitConfirmation : public engine::HostBridge::Host {
public:
    explicit QuitConfirmation(std::unique_ptr<QuitAnswerSource> source);

    // A window gets the message box; headless runs answer ZOL_QUIT_ANSWER ("1" leaves), else stay.
    static std::unique_ptr<QuitConfirmation> forHost(bool headless);

    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override;
    bool isOpen() const { return _open->load(); }

private:
    std::unique_ptr<QuitAnswerSource> _source;
    // Shared with a pending answer, which may arrive after this host is gone.
    std::shared_ptr<std::atomic<bool>> _open = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zolhost
