/*
 * Ties one count of trust in the shared cache to the object's lifetime, so nested objects add up.
 */
#include "platform/profile/TrustedReads.h"

#include "platform/profile/ProfileCache.h"

namespace profile {

TrustedReads::TrustedReads() {
    ProfileCache::shared().trust();
}

TrustedReads::~TrustedReads() {
    ProfileCache::shared().distrust();
}

}  // namespace profile
