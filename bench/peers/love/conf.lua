-- The three engine workloads in LÖVE 11: `love bench/peers/love update|sprites|physics`.
-- Only the sprites workload opens a window (800 × 600, vsync off); the others
-- run with no window and no graphics module, so nothing is drawn or presented.
function love.conf(t)
    local workload = arg[2] or "update"
    t.identity = "garden-peer-bench"
    t.console = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.touch = false
    t.modules.video = false
    if workload == "sprites" then
        t.window.title = "sprites"
        t.window.width = 800
        t.window.height = 600
        t.window.vsync = 0
        t.window.msaa = 0
        t.window.highdpi = false
    else
        t.window = false
        t.modules.window = false
        t.modules.graphics = false
        t.modules.image = false
        t.modules.font = false
    end
end
