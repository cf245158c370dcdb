# W3: 300 bodies falling into a static open box through Godot's own 2D physics
# (Godot 3 has no Box2D): RigidBody2D and StaticBody2D nodes, y down, pixels,
# 100 px = 1 m. Run with --fixed-fps 60 so that every main-loop iteration
# advances exactly 1/60 s with one physics step; 600 steps, no warm-up, nothing
# drawn. The iteration's top is stamped in _physics_process (the first script
# hook of an iteration); the step is timed from there to the process pass that
# follows it, which is the physics server's step and the message flushes
# around it.
extends Node

const Stats = preload("res://stats.gd")
const STEPS = 600

var k = 0
var stamps = []
var steps = []
var uneven = 0
var cpu_start = 0.0
var step_start = -1.0
var physics_frames = 0
var bodies = []


func rect(cx, cy, w, h):
	var shape = RectangleShape2D.new()
	shape.extents = Vector2(w / 2.0, h / 2.0)
	var c = CollisionShape2D.new()
	c.shape = shape
	c.position = Vector2(cx, cy)
	return c


func material():
	var m = PhysicsMaterial.new()
	m.friction = 1
	m.bounce = 0
	return m


func _ready():
	VisualServer.render_loop_enabled = false
	var box = StaticBody2D.new()
	box.physics_material_override = material()
	box.add_child(rect(400, 630, 1000, 100))
	box.add_child(rect(-50, 240, 100, 680))
	box.add_child(rect(850, 240, 100, 680))
	add_child(box)
	for i in range(300):
		var row = i / 20
		var body = RigidBody2D.new()
		body.position = Vector2(100 + 30 * (i % 20) + 15 * (row % 2), 20 + 30 * row)
		body.can_sleep = true
		body.physics_material_override = material()
		var c = CollisionShape2D.new()
		if i % 2 == 0:
			c.shape = CircleShape2D.new()
			c.shape.radius = 10
			body.mass = PI * 0.1 * 0.1  # density 1 kg/m² over the circle's area
		else:
			c.shape = RectangleShape2D.new()
			c.shape.extents = Vector2(10, 10)
			body.mass = 0.2 * 0.2
		body.add_child(c)
		add_child(body)
		bodies.append(body)


func _physics_process(_delta):
	var top = Stats.now_ms()
	physics_frames += 1
	stamps.append(top)
	if k == 0:
		cpu_start = Stats.main_thread_cpu_ns()
	if k == STEPS:
		var cpu_ms = (Stats.main_thread_cpu_ns() - cpu_start) / 1e6 / STEPS
		set_physics_process(false)
		set_process(false)
		finish(Stats.frames_of(stamps), cpu_ms)
		get_tree().quit()
		return
	k += 1
	step_start = Stats.now_ms()


func _process(_delta):
	if physics_frames != 1:
		uneven += 1
	physics_frames = 0
	if step_start >= 0:
		steps.append(Stats.now_ms() - step_start)
		step_start = -1.0


# Left the box (past a wall's inner face or below the floor) or sank wholly
# into the floor (its top below the floor's top at y = 580).
func escaped():
	var n = 0
	for b in bodies:
		var p = b.position
		if p.x < 0 or p.x > 800 or p.y - 10 > 580:
			n += 1
	return n


func finish(frames, cpu_ms):
	var fields = [
		["engine", "godot"], ["workload", "physics"], ["frames", frames.size()],
		["mean_ms", Stats.mean(frames)], ["p95_ms", Stats.p95(frames)],
		["step_mean_ms", Stats.mean(steps)], ["main_cpu_ms", cpu_ms], ["escaped", escaped()],
		["version", Stats.version()],
	]
	if uneven > 0:  # the step timing would then not be one step per iteration
		fields.append(["uneven_iterations", uneven])
	Stats.print_json(fields)
