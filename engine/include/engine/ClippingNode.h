#pragma once

#include "engine/Node.h"

namespace engine {

// Draws its children only where its stencil node draws (or, inverted, only where it does not).
// With an alpha threshold below 1 the stencil counts only where its pixels' alpha is above it;
// at 1 (the default) its whole geometry counts. Clipping nodes nest. The stencil node is not a
// child: it follows this node's transform, enter and exit, so actions on it run.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1.f;
};

}  // namespace engine
