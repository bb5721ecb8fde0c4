/*
 * Clears the object's own active flag, which hiding a parent would leave set.
 */
#include "shell/ObjDeactive.h"

#include "platform/GameObject.h"

namespace cr {

void ObjDeactive::OnDisable() {
    gameObject().SetActive(false);
}

}  // namespace cr
