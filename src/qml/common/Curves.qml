pragma Singleton
import QtQuick

// The standard easing curves by name, for values computed per frame.
QtObject {
    // x in 0..1 mapped through the interval a..b before a curve is applied.
    function interval(t, a, b) {
        return Math.max(0, Math.min(1, (t - a) / (b - a)))
    }

    function cubicBezier(x1, y1, x2, y2, x) {
        // Solve the x polynomial for the curve parameter, then evaluate y.
        let u = x
        for (let i = 0; i < 8; ++i) {
            const cx = 3 * x1 * u * (1 - u) * (1 - u) + 3 * x2 * u * u * (1 - u) + u * u * u - x
            const dx = 3 * x1 * (1 - u) * (1 - u) + 6 * (x2 - x1) * u * (1 - u) + 3 * (1 - x2) * u * u
            if (Math.abs(cx) < 1e-6 || Math.abs(dx) < 1e-6)
                break
            u = Math.max(0, Math.min(1, u - cx / dx))
        }
        return 3 * y1 * u * (1 - u) * (1 - u) + 3 * y2 * u * u * (1 - u) + u * u * u
    }

    function easeOut(x) { return cubicBezier(0, 0, 0.58, 1, x) }
    function easeIn(x) { return cubicBezier(0.42, 0, 1, 1, x) }
    function easeOutCubic(x) { return 1 - Math.pow(1 - x, 3) }
    function easeOutBack(x) {
        const c1 = 1.70158
        const c3 = c1 + 1
        return 1 + c3 * Math.pow(x - 1, 3) + c1 * Math.pow(x - 1, 2)
    }
}
