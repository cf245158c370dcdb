# The measured main loop of the update and sprites workloads. Godot owns the
# loop, so this node runs first in every frame's process pass (lowest
# priority) and stamps the iteration's top there; a tail node that runs last
# marks the end of the update pass. frame[k] = t[k+1] − t[k].
extends Node

const Stats = preload("res://stats.gd")
const WARM_UP = 60
const MEASURED = 600

var k = 0
var measuring = false
var stamps = []
var updates = []
var cpu_start = 0.0
var cpu_ms = 0.0
var update_start = 0.0


class Tail:
	extends Node
	var loop

	func _process(_delta):
		if loop.measuring:
			loop.updates.append(Stats.now_ms() - loop.update_start)


func _init():
	process_priority = -1000


func _ready():
	var tail = Tail.new()
	tail.loop = self
	tail.process_priority = 1000
	add_child(tail)


func _process(_delta):
	var top = Stats.now_ms()
	measuring = k >= WARM_UP and k < WARM_UP + MEASURED
	if k >= WARM_UP:
		stamps.append(top)
	if k == WARM_UP:
		cpu_start = Stats.main_thread_cpu_ns()
	if k == WARM_UP + MEASURED:
		cpu_ms = (Stats.main_thread_cpu_ns() - cpu_start) / 1e6 / MEASURED
		set_process(false)
		finish(Stats.frames_of(stamps))
		get_tree().quit()
		return
	k += 1
	update_start = Stats.now_ms()


# Prints the workload's JSON line.
func finish(_frames):
	pass
