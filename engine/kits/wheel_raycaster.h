#pragma once
// Engine-internal: the wheel ray of Bullet's ray-cast vehicles (car, motorbike, drone
// landing gear), cast through the physics system so a vehicle never hits itself or triggers.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_access.h"

namespace eng {

struct WheelRaycaster : btVehicleRaycaster {
    PhysicsSystem* system = nullptr;
    const btRigidBody* self = nullptr;
    int layer = 0;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Vector3 point, normal;
        float fraction = 0;
        const btCollisionObject* hit = PhysicsAccess::CastWheelRay(
            *system, self, layer, FromBt(from), FromBt(to), &point, &normal, &fraction);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = ToBt(point);
        result.m_hitNormalInWorld = ToBt(normal);
        result.m_distFraction = fraction;
        return const_cast<btCollisionObject*>(hit);
    }
};

}  // namespace eng
