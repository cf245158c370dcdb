# W1: 10,000 Node2D objects, each with a script whose _process moves its own
# position; nothing drawn (the render loop is switched off).
extends "res://frame_loop.gd"

const Bouncer = preload("res://bouncer.gd")


func _ready():
	VisualServer.render_loop_enabled = false
	var scene = Node.new()
	scene.name = "Scene"
	for i in range(10000):
		scene.add_child(Bouncer.new().setup(i))
	add_child(scene)


func finish(frames):
	Stats.print_json([
		["engine", "godot"], ["workload", "update"], ["frames", frames.size()],
		["mean_ms", Stats.mean(frames)], ["p95_ms", Stats.p95(frames)],
		["update_mean_ms", Stats.mean(updates)], ["main_cpu_ms", cpu_ms],
		["version", Stats.version()],
	])
