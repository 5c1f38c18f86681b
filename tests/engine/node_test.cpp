/*
 * Checks the node tree that scenes are built from: draw order, tags, geometry, stage changes,
 * cleanup, inherited colour and opacity, layers and reference counts. Tests about drawing or time
 * put nodes into the fixture's scene and step it with frames(), while many of the others read a
 * detached node directly. Probe nodes append to one log per test, which is cleared before the step
 * of interest and then compared whole, so an extra or misplaced entry fails as surely as a missing
 * one.
 */
#include "scene_fixture.h"

#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Node.h"

#include <string>
#include <type_traits>
#include <vector>

using namespace engine;

namespace {

// Logs its stage changes and its draws under its name.
class Probe : public Node {
public:
    // The log is borrowed, not owned, and must outlive the probe, since leaving the stage still
    // writes to it.
    Probe(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    static RefPtr<Probe> make(std::string name, std::vector<std::string>* log) {
        return makeRef<Probe>(std::move(name), log);
    }
    void onEnter() override {
        // Logged before the base call, which passes the change on to the children, so a parent's
        // entry comes ahead of its children's.
        m_log->push_back("enter " + m_name);
        Node::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + m_name);
        Node::onExit();
    }
    void draw(RenderQueue&, const AffineTransform&) override { m_log->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

void expectRect(const Rect& r, float x, float y, float w, float h) {
    // Rotations go through sines and cosines, so exact comparison would fail on rounding.
    constexpr float tol = 1e-3f;
    EXPECT_NEAR(r.origin.x, x, tol);
    EXPECT_NEAR(r.origin.y, y, tol);
    EXPECT_NEAR(r.size.width, w, tol);
    EXPECT_NEAR(r.size.height, h, tol);
}

void expectPoint(Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3f);
    EXPECT_NEAR(p.y, y, 1e-3f);
}

class NodeTest : public SceneFixture {
protected:
    // Outlives the scene, which the fixture takes off the stage after the test body.
    Log log;
};

TEST_F(NodeTest, ChildrenDrawByZWithInsertionOrderOnTiesAndReorderGoesBehindEqualZ) {
    auto parent = Probe::make("P", &log);
    scene->addChild(parent);
    // Sorted by z with ties in insertion order this gives b (-1), then a, c, e (0), then d (1);
    // the parent draws itself between b and a.
    for (auto [name, z] : std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", -1}, {"c", 0}, {"d", 1}, {"e", 0}}) {
        parent->addChild(Probe::make(name, &log), z);
    }
    auto hidden = Probe::make("hidden", &log);
    hidden->addChild(Probe::make("under-hidden", &log));
    hidden->setVisible(false);
    parent->addChild(hidden, 5);

    // Adding the probes to a running scene logged their "enter" lines; drop them so that only
    // draws remain.
    log.clear();
    frames(1);
    // Negative z draws before the parent itself; invisible nodes hide their subtree.
    EXPECT_EQ(log, (Log{"b", "P", "a", "c", "e", "d"}));

    parent->reorderChild(parent->getChildren()[1], 0); // "a" again at 0: behind c and e
    // getChildren() is in draw order. Moving "a" left the list as b, c, e, a, d, so index 0 is
    // still "b".
    parent->getChildren()[0]->setZOrder(2);            // "b" to the top
    log.clear();
    frames(1);
    EXPECT_EQ(log, (Log{"P", "c", "e", "a", "d", "b"}));
}

TEST_F(NodeTest, TagsFindTheFirstChildInDrawOrderAndRemoveByTag) {
    auto parent = Node::create();
    auto back = Node::create();
    auto front = Node::create();
    auto other = Node::create();
    parent->addChild(front, 3, 7);
    parent->addChild(back, -2, 7);
    parent->addChild(other, 0, 8);
    EXPECT_EQ(front->getTag(), 7);
    // front was added first, but back has z -2 against 3 and so comes first in draw order.
    EXPECT_EQ(parent->getChildByTag(7), back.get());
    EXPECT_EQ(parent->getChildByTag(8), other.get());
    EXPECT_EQ(parent->getChildByTag(9), nullptr);

    // Removes a single match: front has tag 7 too and stays.
    parent->removeChildByTag(7);
    EXPECT_EQ(back->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), front.get());
    parent->addChild(nullptr); // a missing sprite is ignored
    parent->addChild(front);   // so is a child that already has a parent
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxInParentSpaceUnderAnchorScaleAndRotation) {
    // A 40 x 20 node placed at (100, 100).
    const float h = 20 * std::sqrt(2.0f) / 2; // half the diagonal box of a 20 x 20 square turned 45 degrees
    // Positive rotation is clockwise. In the last row the unscaled corner at (100, 100) puts the
    // anchor at (120, 110); doubling about that point gives 80 x 40 from (80, 90). In the uneven
    // row, 40 x 20 becomes 80 x 10 about (100, 100), so it starts at (60, 95).
    const std::vector<BoxCase> cases = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, false, {80, 90, 40, 20}},
        {"bottom-left anchor, doubled", {0, 0}, 2, 2, 0, false, {100, 100, 80, 40}},
        {"top-right anchor", {1, 1}, 1, 1, 0, false, {60, 80, 40, 20}},
        {"uneven scale about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, false, {60, 95, 80, 10}},
        {"negative scale mirrors in place", {0.5f, 0.5f}, -1, 1, 0, false, {80, 90, 40, 20}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, false, {90, 80, 20, 40}},
        // Clockwise about the bottom-left corner: the box swings below the position.
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, false, {100, 60, 20, 40}},
        {"counter-clockwise about the corner", {0, 0}, 1, 1, -90, false, {80, 100, 20, 40}},
        {"45 degrees, scaled to a square", {0.5f, 0.5f}, 0.5f, 1, 45, false, {100 - h, 100 - h, 2 * h, 2 * h}},
        // Ignoring the anchor puts the unscaled corner at the position; scale still turns about the anchor.
        {"anchor ignored", {0.5f, 0.5f}, 1, 1, 0, true, {100, 100, 40, 20}},
        {"anchor ignored, doubled", {0.5f, 0.5f}, 2, 2, 0, true, {80, 90, 80, 40}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 100);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Rect box = n->boundingBox();
        expectRect(box, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
    }
}

TEST_F(NodeTest, BoundingBoxFollowsChangesAndStaysInTheParentsSpace) {
    auto parent = Node::create();
    parent->setPosition(200, 200);
    parent->setScale(3);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setPosition(5, 5);
    parent->addChild(child);
    // The parent's offset and triple scale must not appear here. This first read also gives the
    // node a transform to cache before the changes below.
    expectRect(child->boundingBox(), 5, 5, 10, 10);
    child->setScale(2); // the cached transform must follow
    child->setContentSize({10, 20});
    expectRect(child->boundingBox(), 5, 5, 20, 40);
}

TEST_F(NodeTest, NodeAndWorldSpaceConversionsRoundTrip) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);
    scene->addChild(parent);

    // The child's bottom-left corner turns clockwise about its centre to its top-left.
    expectPoint(child->convertToWorldSpace({0, 0}), 100, 90);
    // The AR calls measure from the anchor instead of the corner. The anchor is at (10, 10) in the
    // parent, so 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70. The corner, (-10, -10) from it, turns to
    // (-10, 10) and doubles to (-20, 20), giving (100, 90).
    expectPoint(child->convertToWorldSpaceAR({0, 0}), 120, 70);
    expectPoint(child->convertToNodeSpace({100, 90}), 0, 0);
    expectPoint(child->convertToNodeSpaceAR({120, 70}), 0, 0);
    // A point right of the centre in node space lies below it on screen.
    expectPoint(child->convertToWorldSpaceAR({5, 0}), 120, 60);
    const Vec2 p{137.5f, 12.25f};
    expectPoint(child->convertToWorldSpace(child->convertToNodeSpace(p)), p.x, p.y);
}

TEST_F(NodeTest, SubtreesEnterAndExitTheStageWithTheirParent) {
    auto root = Probe::make("root", &log);
    auto leaf = Probe::make("leaf", &log);
    root->addChild(leaf);
    EXPECT_TRUE(log.empty()) << "nothing enters off stage";

    // The scene is already running, so adding the root brings its whole subtree on stage at once,
    // parent first.
    scene->addChild(root);
    EXPECT_EQ(log, (Log{"enter root", "enter leaf"}));
    EXPECT_TRUE(leaf->isRunning());

    auto late = Probe::make("late", &log);
    root->addChild(late);
    EXPECT_TRUE(late->isRunning());

    log.clear();
    // The local pointers still hold the nodes, so they can be inspected after removal.
    root->removeFromParent(false);
    EXPECT_EQ(log, (Log{"exit root", "exit leaf", "exit late"}));
    EXPECT_FALSE(leaf->isRunning());

    log.clear();
    root->removeAllChildren();
    EXPECT_TRUE(log.empty()) << "children of a node off stage do not exit again";
    EXPECT_EQ(leaf->getParent(), nullptr);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheWholeSubtreeWithoutItOnlyPauses) {
    // The action and the timer sit two levels below the node that gets removed, so cleanup has to
    // go down the whole subtree to reach them. ticks is captured by reference and must outlive the
    // tree.
    auto makeTree = [&](int& ticks) {
        auto root = Node::create();
        auto grandchild = Node::create();
        auto child = Node::create();
        child->addChild(grandchild);
        root->addChild(child);
        grandchild->runAction(RepeatForever::create(MoveBy::create(1, {60, 0})));
        grandchild->schedule([&ticks](float) { ++ticks; }, "tick", 0.1f);
        scene->addChild(root);
        return std::pair{root, grandchild};
    };

    int keptTicks = 0, cleanedTicks = 0;
    auto [kept, keptLeaf] = makeTree(keptTicks);
    auto [cleaned, cleanedLeaf] = makeTree(cleanedTicks);
    // Thirty frames are half a second: at 60 points a second the leaf moves 30 points, and the 0.1
    // second timer fires 5 times.
    frames(30);
    scene->removeChild(kept, false);
    scene->removeChild(cleaned, true);
    // Without cleanup the action is still there but paused, so the next 30 frames change neither
    // position nor ticks.
    EXPECT_EQ(keptLeaf->numberOfRunningActions(), 1u);
    EXPECT_EQ(cleanedLeaf->numberOfRunningActions(), 0u);
    EXPECT_FALSE(cleanedLeaf->isScheduled("tick"));
    frames(30);
    EXPECT_NEAR(keptLeaf->getPositionX(), 30, 0.05);
    EXPECT_EQ(keptTicks, 5);

    // Back on stage the kept tree resumes where it stopped, 30 + 30 = 60 points and 5 + 5 = 10
    // ticks, while the cleaned one stays at 30 and 5.
    scene->addChild(kept);
    scene->addChild(cleaned);
    frames(30);
    EXPECT_NEAR(keptLeaf->getPositionX(), 60, 0.05);
    EXPECT_EQ(keptTicks, 10);
    EXPECT_NEAR(cleanedLeaf->getPositionX(), 30, 0.05);
    EXPECT_EQ(cleanedTicks, 5);

    // Remove all children with clean-up reaches the grandchildren too.
    kept->removeAllChildren(true);
    EXPECT_EQ(keptLeaf->numberOfRunningActions(), 0u);
}

TEST_F(NodeTest, OpacityAndColourCascadeToDescendants) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    parent->addChild(child); // takes the parent's values on arrival
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedColor(), (Color3B{255, 0, 128}));

    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed opacity is the node's own times its parent's displayed one over 255: 128 * 128 /
    // 255 is about 64. getOpacity() keeps the node's own value.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255); // a fade on the parent reaches everything below
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    // Switching a cascade off or on takes effect at once, without setting the colour again.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(false);
    // With the opacity cascade off even a fully transparent parent leaves the child at its own
    // 128; colour still cascades separately.
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedColor(), (Color3B{255, 0, 128}));

    // Leaving the parent drops what it passed down, but the child's own 128 still reaches the
    // grandchild.
    child->removeFromParent();
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::white());
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, AColourLayersFillDoesNotTintOrHideItsChildren) {
    // A see-through black layer over the screen whose alpha is raised to dim what is below.
    auto cover = ColorLayer::create({0, 0, 0, 0});
    auto guide = Node::create();
    cover->addChild(guide);
    // This raises the alpha of the fill only; the guide stays at full opacity and white, though
    // its parent is black and half transparent.
    cover->setOpacity(128);
    EXPECT_EQ(guide->getDisplayedOpacity(), 255);
    EXPECT_EQ(guide->getDisplayedColor(), Color3B::white());
    EXPECT_EQ(cover->getDisplayedOpacity(), 128);
    EXPECT_EQ(cover->getColor(), (Color3B{0, 0, 0}));
}

TEST_F(NodeTest, LayersFillTheVisibleSizeAndIgnoreTheirAnchorUnlessTold) {
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{480, 320}));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    expectRect(layer->boundingBox(), 10, 20, 480, 320);
    // The corner at (10, 20) puts the centre at (250, 180); half size about it is 240 x 160 from
    // (130, 100).
    layer->setScale(0.5f); // scales about the centre all the same
    expectRect(layer->boundingBox(), 130, 100, 240, 160);
    layer->setScale(1);
    // Now the anchor, here the centre, lands on the position: 10 - 240 = -230 and 20 - 160 = -140.
    layer->setIgnoreAnchorPointForPosition(false);
    expectRect(layer->boundingBox(), -230, -140, 480, 320);
    EXPECT_EQ(layer->convertToNodeSpace({-230, -140}), Vec2(0, 0));
}

TEST_F(NodeTest, AScaledDimmerInALayerAtTheScreenCentreStillCoversTheScreen) {
    auto popup = Layer::create();
    popup->setPosition(240, 160);
    auto dimmer = ColorLayer::create({0, 0, 0, 128});
    dimmer->setScale(3);
    popup->addChild(dimmer);
    scene->addChild(popup);
    const Rect screen{0, 0, 480, 320};
    // The dimmer triples about its own centre, giving 1440 x 960 from (-480, -320) in the popup.
    // The popup's corner lies at (240, 160), so on screen it spans -240 to 1200 and -160 to 800.
    const Rect covered = popup->nodeToParentTransform().applyToRect(dimmer->boundingBox());
    EXPECT_LE(covered.minX(), screen.minX());
    EXPECT_LE(covered.minY(), screen.minY());
    EXPECT_GE(covered.maxX(), screen.maxX());
    EXPECT_GE(covered.maxY(), screen.maxY());
}

// Up-casts are free; a down-cast must be asked for explicitly.
static_assert(std::is_constructible_v<RefPtr<Node>, RefPtr<Layer>>);
static_assert(!std::is_constructible_v<RefPtr<Layer>, RefPtr<Node>>);
// A raw pointer does not turn into a counted reference by accident, for example when passed as an
// argument.
static_assert(!std::is_convertible_v<Layer*, RefPtr<Layer>>, "taking a reference is spelt out");

TEST_F(NodeTest, ReferencesAreCountedByHoldersAndParents) {
    RefPtr<Layer> layer = Layer::create();
    // create() hands over the only reference.
    EXPECT_EQ(layer->referenceCount(), 1);
    {
        RefPtr<Node> asNode = layer; // a copy adds one
        EXPECT_EQ(layer->referenceCount(), 2);
        RefPtr<Node> moved = std::move(asNode); // a move does not
        EXPECT_EQ(layer->referenceCount(), 2);
        // The moved-from pointer is empty, so leaving the block releases one reference, not two.
        EXPECT_FALSE(asNode);
    }
    EXPECT_EQ(layer->referenceCount(), 1);
    scene->addChild(layer);
    EXPECT_EQ(layer->referenceCount(), 2);
    // A raw pointer is not counted; it stays valid below only because the scene holds the layer.
    Layer* raw = layer.get();
    layer = nullptr; // the parent keeps it alive
    EXPECT_EQ(raw->referenceCount(), 1);
    EXPECT_EQ(scene->getChildren().front().get(), raw);
}

} // namespace
