#pragma once
//------------------------------------------------------------------------------
//  An editor view for headless tool tests: a camera at a fixed place
//  looking at the origin, a mouse ray the test aims, and every shape and
//  primitive recorded instead of drawn.
//------------------------------------------------------------------------------
#include <cmath>
#include <vector>
#include "framework/leveleditor/editorview.h"

namespace TestSupport
{
using LevelEditor::EditorView;

/// a camera at a fixed place, the mouse ray aimed by the test
class FixedView : public EditorView
{
public:
    struct Draw
    {
        bool shape;
        int type;
        int numPrimitives;
        std::vector<float> vertices;
        matrix44 model;
        vector4 color;
    };

    FixedView() { this->LookFrom(vector3(3.0f, 4.0f, 12.0f)); }
    /// the camera at eye, looking at the origin
    void LookFrom(const vector3& eye)
    {
        this->camera = eye;
        this->viewDir = vector3() - eye;
        this->viewDir.norm();
        this->Aim(vector3());
    }
    /// the mouse ray from the camera through a point
    void Aim(const vector3& p)
    {
        vector3 d = p - this->camera;
        d.norm();
        this->ray = line3(this->camera, this->camera + d * MouseRayLength);
    }

    /// a point whose ray from the camera passes the origin at distance d
    vector3 Passing(float d) const
    {
        vector3 side = vector3::cross(this->viewDir, vector3(0, 1, 0));
        side.norm();
        float c2 = this->camera.lensquared();
        return side * std::sqrt(d * d * c2 / (c2 - d * d));
    }

    vector3 GetCameraPosition() override { return this->camera; }
    vector2 GetMousePosition() override { return this->mouse; }
    line3 GetScreenRay(const vector2&, float length) override
    {
        if (length == MouseRayLength)
            return this->ray;
        return line3(this->camera, this->camera + this->viewDir * length);
    }
    bool GetSurfacePoint(vector3& p) override
    {
        p = this->surface;
        return this->hasSurface;
    }
    void DrawShape(Shape s, const matrix44& model, const vector4& color) override
    {
        this->draws.push_back({ true, (int)s, 0, {}, model, color });
    }
    void DrawPrimitives(Primitive type, int num, const float* v, int width, const matrix44& model,
                        const vector4& color) override
    {
        int count = (LineList == type) ? 2 * num : ((LineStrip == type) ? num + 1 : num + 2);
        this->draws.push_back({ false, (int)type, num, std::vector<float>(v, v + count * width), model, color });
    }

    vector3 camera;
    vector3 viewDir;
    line3 ray;
    vector2 mouse = vector2(0.5f, 0.5f);
    bool hasSurface = false;
    vector3 surface;
    std::vector<Draw> draws;
};
} // namespace TestSupport
