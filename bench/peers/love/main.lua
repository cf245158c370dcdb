-- The three engine workloads, as LÖVE 11 game code would write them, each
-- printing one JSON line in the same format as our own workload programs.
--
-- LÖVE has no scene tree. The headline workloads write a scene object the
-- plainest way LÖVE games do: one table per object holding its position and
-- velocity, with its own `update` method, called from `love.update`. The
-- heavier variant ("update-components": a table with a transform and a list
-- of components, each with an `update` hook) stays for comparison.
--
-- The main loop is our own `love.run`: LÖVE's default loop without its
-- 1 ms sleep, stamped at the top of every iteration with the monotonic
-- `love.timer.getTime`.

local WARM_UP, MEASURED = 60, 600
local WIDTH, HEIGHT = 800, 600

local function now_ms() return love.timer.getTime() * 1000 end

-- CPU time of the main thread in nanoseconds: /proc/self/schedstat names the
-- process's first thread, which is where LÖVE runs Lua.
local function main_thread_cpu_ns()
    local f = assert(io.open("/proc/self/schedstat", "r"))
    local ns = f:read("*n")
    f:close()
    return ns
end

local function mean(v)
    local s = 0
    for i = 1, #v do s = s + v[i] end
    return #v > 0 and s / #v or 0
end

-- Nearest-rank p95: of 600 sorted samples, the 570th.
local function p95(v)
    local s = {}
    for i = 1, #v do s[i] = v[i] end
    table.sort(s)
    return s[math.ceil(#s * 95 / 100)] or 0
end

local function frames_of(stamps)
    local frames = {}
    for i = 1, #stamps - 1 do frames[i] = stamps[i + 1] - stamps[i] end
    return frames
end

-- One JSON line; `fields` is a list of {name, value} pairs in print order.
local function print_json(fields)
    local parts = {}
    for _, f in ipairs(fields) do
        local name, value = f[1], f[2]
        if type(value) == "string" then
            parts[#parts + 1] = string.format("%q:%q", name, value)
        elseif name == "frames" or name == "escaped" or name == "objects" then
            parts[#parts + 1] = string.format("%q:%d", name, value)
        else
            parts[#parts + 1] = string.format("%q:%.4f", name, value)
        end
    end
    io.write("{", table.concat(parts, ","), "}\n")
    io.flush()
end

local function version()
    return string.format("LÖVE %d.%d.%d", love.getVersion())
end

-- The shared per-object work: object i starts at (37i mod 800, 91i mod 600)
-- with velocity (±(20 + i mod 60), 20 + 7i mod 60) px/s, moves by v·dt and
-- bounces inside 800 × 600.
local Bouncer = {}
Bouncer.__index = Bouncer

function Bouncer:update(dt)
    local t = self.object.transform
    local x, y = t.x + self.vx * dt, t.y + self.vy * dt
    if x < 0 or x > WIDTH then self.vx = -self.vx end
    if y < 0 or y > HEIGHT then self.vy = -self.vy end
    t.x, t.y = x, y
end

-- The plain object: its own position, velocity and update.
local Ball = {}
Ball.__index = Ball

function Ball.new(i)
    local vx = 20 + i % 60
    if i % 2 == 1 then vx = -vx end
    return setmetatable({ x = (37 * i) % 800, y = (91 * i) % 600, vx = vx, vy = 20 + (7 * i) % 60 }, Ball)
end

function Ball:update(dt)
    local x, y = self.x + self.vx * dt, self.y + self.vy * dt
    if x < 0 or x > WIDTH then self.vx = -self.vx end
    if y < 0 or y > HEIGHT then self.vy = -self.vy end
    self.x, self.y = x, y
end

local function new_balls(count)
    local balls = {}
    for i = 0, count - 1 do balls[i + 1] = Ball.new(i) end
    -- The game's own update callback, as a LÖVE game writes it.
    function love.update(dt)
        for i = 1, #balls do balls[i]:update(dt) end
    end
    return balls
end

-- The heavier variant: an entity with a transform and a list of components.
local function new_object(i)
    local object = { transform = { x = (37 * i) % 800, y = (91 * i) % 600 }, components = {} }
    local vx = 20 + i % 60
    if i % 2 == 1 then vx = -vx end
    object.components[1] = setmetatable({ object = object, vx = vx, vy = 20 + (7 * i) % 60 }, Bouncer)
    return object
end

local function update_scene(objects, dt)
    for i = 1, #objects do
        local components = objects[i].components
        for c = 1, #components do components[c]:update(dt) end
    end
end

-- Runs `frame(k, measured)` once per main-loop iteration for `warm_up` + `measured`
-- iterations and returns the measured frames and the main thread's CPU per frame.
local function run_loop(warm_up, measured, frame, finish)
    local stamps, cpu_start = {}, 0
    local k = 0
    return function()
        local top = now_ms()
        if love.event then
            love.event.pump()
            for name in love.event.poll() do
                if name == "quit" then return 1 end
            end
        end
        local dt = love.timer.step()
        if k >= warm_up then stamps[#stamps + 1] = top end
        if k == warm_up then cpu_start = main_thread_cpu_ns() end
        if k == warm_up + measured then
            local cpu_ms = (main_thread_cpu_ns() - cpu_start) / 1e6 / measured
            return finish(frames_of(stamps), cpu_ms)
        end
        frame(k, k >= warm_up, dt)
        k = k + 1
    end
end

-- W1: 10,000 plain objects updated from love.update (`count` overrides the
-- number, to see the cost per object as it grows); nothing drawn.
local function update_workload(count)
    new_balls(count or 10000)
    local updates = {}
    return run_loop(WARM_UP, MEASURED, function(_, measured, dt)
        local u0 = now_ms()
        love.update(dt)
        if measured then updates[#updates + 1] = now_ms() - u0 end
    end, function(frames, cpu_ms)
        print_json({ { "engine", "love" }, { "workload", "update" }, { "objects", count or 10000 }, { "frames", #frames },
            { "mean_ms", mean(frames) }, { "p95_ms", p95(frames) }, { "update_mean_ms", mean(updates) },
            { "main_cpu_ms", cpu_ms }, { "version", version() } })
        return 0
    end)
end

-- W1, the heavier variant: 10,000 entities updated through their components.
local function update_components_workload()
    local objects = {}
    for i = 0, 9999 do objects[i + 1] = new_object(i) end
    local updates = {}
    return run_loop(WARM_UP, MEASURED, function(_, measured, dt)
        local u0 = now_ms()
        update_scene(objects, dt)
        if measured then updates[#updates + 1] = now_ms() - u0 end
    end, function(frames, cpu_ms)
        print_json({ { "engine", "love" }, { "workload", "update-components" }, { "frames", #frames },
            { "mean_ms", mean(frames) }, { "p95_ms", p95(frames) }, { "update_mean_ms", mean(updates) },
            { "main_cpu_ms", cpu_ms }, { "version", version() } })
        return 0
    end)
end

-- The 32 × 32 texture: transparent outside the circle of radius 16 about the
-- centre, else (1, x/31, y/31, 1); linear filtering.
local function disc_texture()
    local data = love.image.newImageData(32, 32, "rgba8")
    data:mapPixel(function(x, y)
        local dx, dy = x - 15.5, y - 15.5
        if dx * dx + dy * dy > 256 then return 0, 0, 0, 0 end
        return 1, x / 31, y / 31, 1
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    return image
end

-- W2: 2,000 sprites updated through their components, then clear, draw all
-- centred on their positions with alpha blending, present.
local function sprites_workload()
    local image = disc_texture()
    love.graphics.setBlendMode("alpha")
    local balls = new_balls(2000)
    local updates, draws, presents = {}, {}, {}
    return run_loop(WARM_UP, MEASURED, function(_, measured, dt)
        local u0 = now_ms()
        love.update(dt)
        local d0 = now_ms()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        for i = 1, #balls do
            local b = balls[i]
            love.graphics.draw(image, b.x, b.y, 0, 1, 1, 16, 16)
        end
        local p0 = now_ms()
        love.graphics.present()
        local p1 = now_ms()
        if measured then
            updates[#updates + 1] = d0 - u0
            draws[#draws + 1] = p0 - d0
            presents[#presents + 1] = p1 - p0
        end
    end, function(frames, cpu_ms)
        local name, gl_version, vendor, device = love.graphics.getRendererInfo()
        print_json({ { "engine", "love" }, { "workload", "sprites" }, { "frames", #frames },
            { "mean_ms", mean(frames) }, { "p95_ms", p95(frames) }, { "update_mean_ms", mean(updates) },
            { "draw_mean_ms", mean(draws) }, { "present_mean_ms", mean(presents) }, { "main_cpu_ms", cpu_ms },
            { "renderer", string.format("%s %s (%s %s)", name, gl_version, vendor, device) },
            { "vsync", love.window.getVSync() == 0 and "off" or "on" }, { "version", version() } })
        return 0
    end)
end

-- W3: 300 bodies falling into a static open box through love.physics
-- (Box2D); y down, 100 px = 1 m, 600 steps of exactly 1/60 s, no warm-up.
local function physics_workload()
    love.physics.setMeter(100)
    local world = love.physics.newWorld(0, 980, true)
    local box = love.physics.newBody(world, 0, 0, "static")
    for _, wall in ipairs({ { 400, 630, 1000, 100 }, { -50, 240, 100, 680 }, { 850, 240, 100, 680 } }) do
        local fixture = love.physics.newFixture(box, love.physics.newRectangleShape(wall[1], wall[2], wall[3], wall[4]))
        fixture:setFriction(1)
    end
    local bodies = {}
    for i = 0, 299 do
        local row = math.floor(i / 20)
        local body = love.physics.newBody(world, 100 + 30 * (i % 20) + 15 * (row % 2), 20 + 30 * row, "dynamic")
        body:setSleepingAllowed(true)
        local shape = i % 2 == 0 and love.physics.newCircleShape(10) or love.physics.newRectangleShape(20, 20)
        local fixture = love.physics.newFixture(body, shape, 1)
        fixture:setFriction(1)
        fixture:setRestitution(0)
        bodies[#bodies + 1] = body
    end
    local steps = {}
    return run_loop(0, MEASURED, function()
        local s0 = now_ms()
        world:update(1 / 60, 8, 3)  -- Box2D's usual 8 velocity and 3 position iterations
        steps[#steps + 1] = now_ms() - s0
    end, function(frames, cpu_ms)
        -- Left the box (past a wall's inner face or below the floor) or sank
        -- wholly into the floor (its top below the floor's top at y = 580).
        local escaped = 0
        for _, body in ipairs(bodies) do
            local x, y = body:getPosition()
            if x < 0 or x > 800 or y - 10 > 580 then escaped = escaped + 1 end
        end
        print_json({ { "engine", "love" }, { "workload", "physics" }, { "frames", #frames },
            { "mean_ms", mean(frames) }, { "p95_ms", p95(frames) }, { "step_mean_ms", mean(steps) },
            { "main_cpu_ms", cpu_ms }, { "escaped", escaped }, { "version", version() } })
        return 0
    end)
end

local workloads = { update = update_workload, ["update-components"] = update_components_workload,
    sprites = sprites_workload, physics = physics_workload }

function love.run()
    local workload = workloads[arg[2] or "update"]
    if not workload then
        io.stderr:write("usage: love bench/peers/love update [count]|update-components|sprites|physics\n")
        return function() return 2 end
    end
    if love.timer then love.timer.step() end
    return workload(tonumber(arg[3]))
end
