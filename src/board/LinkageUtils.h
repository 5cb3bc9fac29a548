#pragma once
// Linking tiles to placeholders, and the finders of the puzzle scene's tiles and cells.
//
// A link: the placeholder's object carries one SpringJoint2D to the tile's body (distance 0,
// frequency 1.3, anchors at the two "Link" children), the two components point at each other,
// the tile's "isLinked" is true and the placeholder's "Link" collider is off. A free placeholder
// has its "Link" collider on and no joint. Arguments named placeHolder / mathObject are the root
// objects of a placeholder / tile; null arguments are ignored.
//
// CreateLink and UnlinkPlaceholder (which UnlinkMathObject calls) are the only places where
// links change, and they keep the board's model (GameEngine::board) equal to the links: one
// notice per operation that changed something.

#include <vector>

#include "game/engine/BoardModel.h"

namespace platform {
class SceneObject;
class SpringJoint2D;
}  // namespace platform

namespace sumcross {

class MathObject;
class PlaceHolder;

class LinkageUtils {
public:
    static constexpr float SPRING_FREQUENCY = 1.3f;  // oscillations per second

    /// Frees both sides, then links them.
    static void CreateLink(platform::SceneObject* placeHolder, platform::SceneObject* mathObject);
    /// Switches the placeholder's "Link" collider on and dissolves its link, if any. Leaves the
    /// tile's "isLinked" flag alone.
    static void UnlinkPlaceholder(platform::SceneObject* placeHolder);
    /// Dissolves the tile's link, if any, and sets its "isLinked" false in any case.
    static void UnlinkMathObject(platform::SceneObject* mathObject);
    /// Both sides exist and are free.
    static bool CanLink(platform::SceneObject* placeHolder, platform::SceneObject* mathObject);

    static PlaceHolder* GetLinkedPlaceHolder(platform::SceneObject* mathObject);
    static platform::SceneObject* GetLinkedPlaceHolderObject(platform::SceneObject* mathObject);
    static MathObject* GetLinkedMathObject(platform::SceneObject* placeHolder);
    static platform::SceneObject* GetLinkedMathSceneObject(platform::SceneObject* placeHolder);
    static platform::SpringJoint2D* GetPlaceHolderJoint(platform::SceneObject* placeHolder);

    /// Active objects tagged "MathObject", in the scene's order.
    static std::vector<platform::SceneObject*> FindAllMathObjects();
    /// Active objects tagged "PlaceHolder", in the scene's order.
    static std::vector<platform::SceneObject*> FindAllPlaceHolders();
    /// FindAllMathObjects() followed by FindAllPlaceHolders().
    static std::vector<platform::SceneObject*> FindAllObjects();
    /// The tiles of FindAllMathObjects() that bear `mathSymbol`, in the same order.
    static std::vector<platform::SceneObject*> FindMathObjectsForSymbol(char mathSymbol);

    /// Switches the box collider of the object's direct child "Link" on / off (nothing without
    /// such a child).
    static void EnableLinking(platform::SceneObject* object);
    static void DisableLinking(platform::SceneObject* object);

    /// Three-way comparison of world x: negative, 0 or positive.
    static int CompareByX(const platform::SceneObject* a, const platform::SceneObject* b);

    static constexpr const char* MATH_OBJECT_TAG = "MathObject";
    static constexpr const char* PLACE_HOLDER_TAG = "PlaceHolder";
    static constexpr const char* LINK_CHILD = "Link";
    /// The tile animator's flag for being linked into a cell.
    static constexpr const char* IS_LINKED_PARAM = "isLinked";

private:
    /// Unlinks the placeholder as UnlinkPlaceholder does, noting it in `changed` instead of
    /// sending a notice.
    static void Free(platform::SceneObject* placeHolder, BoardModel::Notice& changed);
    static void SetLinking(platform::SceneObject* object, bool enabled);
    static void SetLinkedFlag(platform::SceneObject* mathObject, bool linked);
};

}  // namespace sumcross
