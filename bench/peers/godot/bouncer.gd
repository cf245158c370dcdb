# The shared per-object work: moves its node by v·delta each frame and bounces
# inside 800 × 600. Object i starts at (37i mod 800, 91i mod 600) with velocity
# (±(20 + i mod 60), 20 + 7i mod 60) px/s.
extends Node2D

var vx = 0.0
var vy = 0.0


func setup(i):
	position = Vector2((37 * i) % 800, (91 * i) % 600)
	vx = float(20 + i % 60) * (-1.0 if i % 2 == 1 else 1.0)
	vy = float(20 + (7 * i) % 60)
	return self


func _process(delta):
	var x = position.x + vx * delta
	var y = position.y + vy * delta
	if x < 0 or x > 800:
		vx = -vx
	if y < 0 or y > 600:
		vy = -vy
	position = Vector2(x, y)
