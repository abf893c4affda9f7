#include "Quarn/GUI/OpenGL/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Quarn::GUI {
namespace {

using Matrix = C3DViewProjection::Matrix;

Matrix Multiply(const Matrix& left, const Matrix& right) {
    Matrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) product[column * 4 + row] += left[k * 4 + row] * right[column * 4 + k];
        }
    }
    return product;
}

/// A perspective of 45 degrees from the origin, the scene moved by `offset` and then turned by `degrees` around x.
C3DViewProjection Place(double tz, double degrees, int width, int height) {
    const double f = 1 / std::tan(std::numbers::pi / 8);
    const double near = 0.1;
    const double far = 100;
    const Matrix projection{f * height / width,
                            0,
                            0,
                            0,
                            0,
                            f,
                            0,
                            0,
                            0,
                            0,
                            (far + near) / (near - far),
                            -1,
                            0,
                            0,
                            2 * far * near / (near - far),
                            0};
    const Matrix moved{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5, -0.5, tz, 1};
    const double angle = degrees * std::numbers::pi / 180;
    const Matrix turned{1, 0, 0, 0, 0, std::cos(angle), std::sin(angle), 0, 0, -std::sin(angle), std::cos(angle),
                        0, 0, 0, 0, 1};
    return {Multiply(projection, Multiply(moved, turned)), width, height};
}

TEST(ViewProjection, CountsTheAreaOfAMeshAsOfEachOfItsCellsAlone) {
    // A rippled mesh of 9 x 7 corners with a spare float after each, seen from the front, from near enough that
    // cells leave the view, through the near plane, turned so that cells fold over others, and with a corner that is
    // not a number.
    constexpr int kColumns = 9;
    constexpr int kRows = 7;
    constexpr std::size_t kStride = 4;
    std::vector<float> mesh;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const float x = column / float{kColumns - 1};
            const float y = row / float{kRows - 1};
            mesh.insert(mesh.end(), {x, y, 0.5f + 0.5f * std::sin(9 * x + 23 * y * y), 0});
        }
    }
    std::vector<float> broken = mesh;
    broken[(3 * kRows + 2) * kStride + 2] = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        C3DViewProjection view;
        const std::vector<float>& corners;
    } cases[] = {
        {"front", Place(-2.5, 0, 140, 140), mesh},          {"near", Place(-1.2, 0, 300, 200), mesh},
        {"through", Place(-0.6, 0, 140, 140), mesh},        {"folded", Place(-2, 80, 140, 140), mesh},
        {"not a number", Place(-2.5, 0, 140, 140), broken},
    };
    for (const auto& [name, view, corners] : cases) {
        const auto at = [&](int column, int row) {
            const float* corner = &corners[(column * kRows + row) * kStride];
            return VMath::Vector3<float>{corner[0], corner[1], corner[2]};
        };
        double alone = 0;
        for (int column = 1; column < kColumns; ++column) {
            for (int row = 1; row < kRows; ++row) {
                alone +=
                    view.CountQuad({at(column - 1, row - 1), at(column, row - 1), at(column, row), at(column - 1, row)})
                        .area;
            }
        }
        EXPECT_GT(alone, 0) << name;
        EXPECT_NEAR(view.CountMeshArea(corners.data(), kStride, kColumns, kRows), alone, alone * 1e-9) << name;
    }
}

}  // namespace
}  // namespace Quarn::GUI
